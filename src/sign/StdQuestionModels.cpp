#include "sign/StdQuestionModels.h"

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
