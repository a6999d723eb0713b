# Text editors, picker screens and the web page screen (paths relative to src/foundation).
sa_library(sa_foundation_editors
  SOURCES
    ui/editors/TextLengthLimit.cpp
    ui/editors/InputComposition.cpp
    ui/editors/EditorTextLimiter.cpp
    ui/editors/MyContentTextView.cpp
    ui/editors/TextEditViewController.cpp
    ui/editors/MultiTextEditViewController.cpp
    ui/pickers/WheelPickerView.cpp
    ui/pickers/PickerWithBar.cpp
    ui/pickers/HomePlaceController.cpp
    ui/pickers/KWZ_PickerViewController.cpp
    ui/pickers/BigPortraitScreen.cpp
    ui/web/WebTokenBridge.cpp
    ui/web/CommonWebController.cpp
    ui/web/TestViewController.cpp
    ui/web/web_pages.qrc
  LIBS sa_foundation sa_foundation_ui sa_foundation_media sa_platform_ui sa_platform_web
)
