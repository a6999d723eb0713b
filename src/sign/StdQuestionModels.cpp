/*
 * Lists the JSON fields of the question and answer models, and reads the verdict of an answer
 * reply by narrowing it to 0 or 1.
 */
#include "sign/StdQuestionModels.h"

#include <QJsonObject>

SA_MODEL_DEFINE(StdQuestionXuanXiangDetail,
    SA_FIELD(optionId),
    SA_FIELD(optionContent),
    SA_FIELD(questionId))
SA_MODEL_DEFINE(StdQuestionTopicList,
    SA_FIELD(questionId),
    SA_FIELD(questionTitle),
    SA_FIELD(questionType),
    SA_FIELD(optionList),
    SA_FIELD(difDegreeSelf),
    SA_FIELD(difDegreeOthers))
SA_MODEL_DEFINE(StdQuestionTopic,
    SA_FIELD(questionList))
SA_MODEL_DEFINE(AnswerBO,
    SA_FIELD(questionId),
    SA_FIELD(answer))

std::optional<bool> answerVerdictOf(const QJsonValue& reply)
{
    const QJsonValue v = reply.toObject().value(QStringLiteral("isCorrect"));
    // Stays -1 for null, a bool or a missing key, which ends as no verdict.
    qint64 code = -1;
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Tested before the cast, which would cut 0.5 down to 0, a wrong answer.
        if (d != 0 && d != 1) return std::nullopt;
        code = qint64(d);
    } else if (v.isString()) {
        bool ok = false;
        // " 1 " reads as 1; "2" parses too but is turned away below.
        code = v.toString().trimmed().toLongLong(&ok);
        if (!ok) return std::nullopt;
    }
    if (code == 0 || code == 1) return code == 1;
    return std::nullopt;
}
