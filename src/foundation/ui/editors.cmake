# Text editors, picker screens and the web page screen (paths relative to src/foundation).
sa_library(sa_foundation_editors
  SOURCES
    ui/editors/TextLengthLimit.cpp
    ui/editors/InputComposition.cpp
    ui/editors/EditorTextLimiter.cpp
    ui/editors/MyContentTextView.cpp
  LIBS sa_foundation sa_platform_web
)
