/*
 * Hands out sets of sign-in questions and judges the answers to them. serve() keeps a set's ids
 * and time under the caller's key and returns the questions as JSON; answer() finds the set by
 * that key, spends it and compares the answers with the bank it is given, so both calls need the
 * same key and a bank with the same questions. The sets are shared state with no lock of their
 * own.
 */
#include "devserver/SignQuestions.h"

#include "devserver/DevServer.h"

#include <QJsonObject>

const QString ServedQuestionSets::kAnsweredText = QStringLiteral("该组题目已作答，请重新获取题目");
const QString ServedQuestionSets::kLateText = QStringLiteral("答题已超时，请重新获取题目");

namespace SignQuestions {

std::optional<SignQuestion> find(const QList<SignQuestion>& bank, qint64 id)
{
    for (const SignQuestion& q : bank) {
        if (q.id == id) return q;
    }
    return std::nullopt;
}

QJsonArray listJson(const QList<SignQuestion>& bank, const QList<qint64>& ids, bool withDifficulty)
{
    QJsonArray list;
    for (qint64 id : ids) {
        const std::optional<SignQuestion> q = find(bank, id);
        if (!q) continue;
        QJsonArray options;
        for (const auto& o : q->options) {
            options.append(QJsonObject{{"optionId", o.first}, {"optionContent", o.second}, {"questionId", q->id}});
        }
        QJsonObject entry{{"questionId", q->id}, {"questionTitle", q->title}, {"questionType", q->type}, {"optionList", options}};
        if (withDifficulty) {
            entry.insert("difDegreeSelf", 1);
            entry.insert("difDegreeOthers", "1");
        }
        list.append(entry);
    }
    return list;
}

// Order and repeats do not matter: "12,7,7" gives {7, 12}. An empty text gives an empty set, not a
// failure.
std::optional<QSet<qint64>> optionIds(const QString& answer)
{
    QSet<qint64> ids;
    for (const QString& part : answer.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (!ok) return std::nullopt;
        ids.insert(id);
    }
    return ids;
}

} // namespace SignQuestions

QJsonArray ServedQuestionSets::serve(const QString& key, const QList<SignQuestion>& bank, const QList<qint64>& ids,
                                     const QDateTime& at, bool withDifficulty)
{
    m_sets.insert(key, Set{ids, at, false});
    return SignQuestions::listJson(bank, ids, withDifficulty);
}

QList<qint64> ServedQuestionSets::answerable(const QString& key, const QDateTime& at) const
{
    const auto it = m_sets.constFind(key);
    // An answer at exactly 90 seconds is still in time.
    if (it == m_sets.cend() || it->answered || it->servedAt.secsTo(at) > kAnswerSeconds) return {};
    return it->ids;
}

ServedQuestionSets::Judged ServedQuestionSets::answer(const QString& key, const QList<SignQuestion>& bank,
                                                      const QJsonValue& answerList, const QDateTime& at)
{
    Judged judged;
    const auto it = m_sets.find(key);
    if (it == m_sets.end()) return judged;
    judged.served = true;
    if (it->answered) {
        judged.refusal = kAnsweredText;
        return judged;
    }
    // Spent before the time check, so a late answer uses up the set too and a repeat gets
    // kAnsweredText.
    it->answered = true;
    if (it->servedAt.secsTo(at) > kAnswerSeconds) {
        judged.refusal = kLateText;
        return judged;
    }
    QHash<qint64, QString> given;
    for (const QJsonValue& v : answerList.toArray()) {
        const QJsonObject e = v.toObject();
        // If a question is answered twice in the list, the later answer counts.
        if (const auto id = devWholeNumber(e.value("questionId"))) given.insert(*id, e.value("answer").toString());
    }
    // Keeps an empty set from passing as right, since the loop would find nothing wrong in it.
    judged.right = !it->ids.isEmpty();
    for (qint64 id : std::as_const(it->ids)) {
        const std::optional<SignQuestion> q = SignQuestions::find(bank, id);
        // An unreadable answer gives no set at all, which never equals the right options.
        if (!q || !given.contains(id) || SignQuestions::optionIds(given.value(id)) != q->right) judged.right = false;
    }
    return judged;
}
