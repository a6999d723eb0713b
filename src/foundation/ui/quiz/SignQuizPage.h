#pragma once
// What the timed question screens need of a question page: its view, the id of its question
// and the answer given on it (the chosen option ids joined by ","), or none.
#include <QString>
#include <optional>

class QWidget;

class SignQuizPage {
public:
    virtual ~SignQuizPage() = default;
    virtual QWidget* quizPageView() = 0;
    virtual std::optional<qint64> quizQuestionId() const = 0;
    virtual std::optional<QString> quizAnswer() const = 0;
};
