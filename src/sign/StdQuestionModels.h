#pragma once
// The sign questions that random-question replies are parsed into, and the answer of one
// page. Shared by course, trial, dormitory and activity sign-in.
#include "foundation/model/JsonModel.h"

// One option of a sign question.
struct StdQuestionXuanXiangDetail : JsonModel<StdQuestionXuanXiangDetail> {
    std::optional<qint64> optionId;   // answers are made of these ids
    std::optional<QString> optionContent;
    std::optional<qint64> questionId;
    SA_MODEL(StdQuestionXuanXiangDetail)
};

// One sign question: questionType 1 is single choice, any other value (or none) lets the
// student choose any number of options.
struct StdQuestionTopicList : JsonModel<StdQuestionTopicList> {
    std::optional<qint64> questionId;
    std::optional<QString> questionTitle;
    std::optional<qint64> questionType;
    std::optional<QList<StdQuestionXuanXiangDetail>> optionList;   // in display order
    std::optional<qint64> difDegreeSelf;
    std::optional<QString> difDegreeOthers;
    SA_MODEL(StdQuestionTopicList)
};

// The reply of a random-question request: the questions in the order they are shown.
struct StdQuestionTopic : JsonModel<StdQuestionTopic> {
    std::optional<QList<StdQuestionTopicList>> questionList;
    SA_MODEL(StdQuestionTopic)
};

// The answer of one quiz page: the chosen option ids joined by "," in the order chosen.
struct AnswerBO : JsonModel<AnswerBO> {
    std::optional<qint64> questionId;
    std::optional<QString> answer;
    SA_MODEL(AnswerBO)
};

// The verdict of an answer reply that carries it as "isCorrect" (dormitory and activity
// sign-in): 1 right, 0 wrong, as a number or its decimal text. Anything else (no object, no
// "isCorrect", null, another number, a text that is no whole number) is no verdict: the sign
// did not happen, and no other value is taken for a sign.
std::optional<bool> answerVerdictOf(const QJsonValue& reply);
