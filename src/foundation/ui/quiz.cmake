# The base of the timed question screens and the face photo offer.
sa_library(sa_foundation_quiz
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/quiz/QuizClock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quiz/FacePhotoFlow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quiz/SignQuizPagerController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quiz/SignQuizPage.h
    ${PROJECT_SOURCE_DIR}/resources/quiz.qrc
  LIBS sa_foundation_ui sa_foundation_media sa_platform_media
)
