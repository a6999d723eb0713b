# The image pipeline: upright photos, JPEG upload data with the shrink rules, the face photo store,
# and the sheet, camera, album and crop road of a screen's own picture.
sa_library(sa_foundation_media
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/media/ImagePipeline.cpp
    ${CMAKE_CURRENT_LIST_DIR}/media/FacePhotoStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/media/PhotoSourcePicker.cpp
  LIBS sa_platform sa_platform_media sa_platform_ui
)
