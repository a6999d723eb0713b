#pragma once
// The server side of a pager under test, driven by a script of user actions and server replies:
// the fetch it hands out keeps every request until the script answers it, in any order, as
// replies arrive. For the suites of the one pager and of what is built on it.
//
//   F first load, R refresh, M load more, S restart (another query), D drop (out of view),
//   G a first page given by the opener; aN / bN answer the oldest / newest request with N rows
//   (made by `makeRow(page, i)`); x / y fail the oldest / newest.
//
//   PagerScript<int> server([](int page, int i) { return page * 100 + i; });
//   auto* pager = new ListPager<int>(server.fetch(), rules, ended);
//   server.run(pager, "F a10 M x M a3");
#include "foundation/ui/ListPager.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>

template <class Row>
struct PagerScript {
    struct Pending {
        int page;
        typename ListPager<Row>::Ok ok;
        PagerCore::Fail fail;
    };
    std::function<Row(int page, int i)> makeRow;
    QList<int> sent;          // the pages asked for, in order
    QList<Pending> pending;   // the requests not answered yet, oldest first
    bool sendable = true;     // false: the fetch sends nothing (a session value is missing)

    explicit PagerScript(std::function<Row(int page, int i)> rows) : makeRow(std::move(rows)) {}

    typename ListPager<Row>::Fetch fetch()
    {
        return [this](int page, typename ListPager<Row>::Ok ok, PagerCore::Fail fail) {
            if (!sendable) return false;
            sent << page;
            pending.append({page, std::move(ok), std::move(fail)});
            return true;
        };
    }

    void run(PagerCore* pager, const QString& script)
    {
        for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
            const QChar c = step.at(0);
            if (c == 'F') pager->firstLoad();
            else if (c == 'R') pager->refresh();
            else if (c == 'M') pager->loadMore();
            else if (c == 'S') pager->restart();
            else if (c == 'D') pager->drop();
            else if (c == 'G') pager->firstPageGiven();
            else {
                QVERIFY2(!pending.isEmpty(), qPrintable(step));
                const Pending p = (c == 'a' || c == 'x') ? pending.takeFirst() : pending.takeLast();
                if (c == 'a' || c == 'b') {
                    QList<Row> rows;
                    for (int i = 0; i < step.mid(1).toInt(); ++i) rows << makeRow(p.page, i);
                    p.ok(rows);
                } else {
                    p.fail(5000, QStringLiteral("网络异常，请稍后重试"));
                }
            }
        }
    }

    // The pages asked for, as "1,2,2".
    QString sentPages() const
    {
        QStringList out;
        for (int p : sent) out << QString::number(p);
        return out.join(',');
    }
};
