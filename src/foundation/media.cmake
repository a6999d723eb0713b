# The image pipeline: upright photos, JPEG upload data with the shrink rules, the face photo store.
sa_library(sa_foundation_media
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/media/ImagePipeline.cpp
    ${CMAKE_CURRENT_LIST_DIR}/media/FacePhotoStore.cpp
  LIBS sa_platform
)
