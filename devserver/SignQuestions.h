#pragma once
// The sign-in questions that the course sign, dormitory check and activity worlds serve, and
// the sets served to students. A set is answered once: the answer spends it (right or wrong), a
// second answer to it is refused, and so is an answer that comes after the set's time limit,
// as the school's server does; the student asks for a new set to try again.
//
//   ServedQuestionSets sets;                              // under the world's lock
//   QJsonArray list = sets.serve(key, bank, {101, 102, 105}, now, true);
//   const auto judged = sets.answer(key, bank, r.params.value("answerList"), now);
//   if (!judged.refusal.isEmpty()) return DevReply::failure(code, judged.refusal);
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <optional>

// A question of a sign-in bank: type 1 single choice, 2 multiple choice.
struct SignQuestion {
    qint64 id = 0;
    qint64 type = 1;
    QString title;
    QList<QPair<qint64, QString>> options;
    QSet<qint64> right;
};

namespace SignQuestions {
std::optional<SignQuestion> find(const QList<SignQuestion>& bank, qint64 id);
// The "questionList" entries of `ids`; `withDifficulty` adds the difficulty fields the course
// and activity services send.
QJsonArray listJson(const QList<SignQuestion>& bank, const QList<qint64>& ids, bool withDifficulty);
// The option ids of an answer text ("12,7"); none for a text that is not such a list.
std::optional<QSet<qint64>> optionIds(const QString& answer);
} // namespace SignQuestions

class ServedQuestionSets {
public:
    // The answering screens count 60 seconds from before the questions arrive, and ask for a
    // tap once the count has run out; the server takes an answer up to 90 seconds after it
    // served the set.
    static constexpr qint64 kAnswerSeconds = 90;

    // Serves `ids` under `key` (the world's own: student, lesson or check, sign type) at `at`;
    // a set served earlier under the key is replaced. Returns their "questionList".
    QJsonArray serve(const QString& key, const QList<SignQuestion>& bank, const QList<qint64>& ids, const QDateTime& at,
                     bool withDifficulty);
    // The ids of the set under `key` that may still be answered; empty when none.
    QList<qint64> answerable(const QString& key, const QDateTime& at) const;

    struct Judged {
        bool served = false;    // a set was served under the key
        bool right = false;     // every served question answered with exactly its right options
        QString refusal;        // the set was answered already, or its time ran out
    };
    // Judges `answerList` ([{"questionId", "answer": "id,id"}]) against the set under `key` and
    // spends the set. Without a set served, nothing is right and nothing is refused.
    Judged answer(const QString& key, const QList<SignQuestion>& bank, const QJsonValue& answerList, const QDateTime& at);

    static const QString kAnsweredText;   // "该组题目已作答，请重新获取题目"
    static const QString kLateText;       // "答题已超时，请重新获取题目"

private:
    struct Set {
        QList<qint64> ids;
        QDateTime servedAt;
        bool answered = false;
    };
    QHash<QString, Set> m_sets;
};
