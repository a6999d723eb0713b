#pragma once
// The demo school's campus notices (通知公告 of the notice board) from the school's calendar of
// the year (devserver/SchoolNews.h), so that they follow the clock as the news does.
//
// Every notice is an event of the year, on a fixed date or counted from a term's first day, with
// its own title and text and its publisher: the school's notices (holidays, exams, the offices'
// affairs) are those of the office that published them, the academy's those of its teacher or
// counselor; a notice that tells what the news tells is that
// article itself (the holidays, the exams, the medical insurance), so that both agree. A notice
// is listed from its moment on, while it is of the current or the previous term; a holiday's
// notice only until some days after the holiday (the New Year's notice from December into the
// first days of January). None is dated after the clock. The ids are those of the notice board
// (5001 on); at 2026-12-14 the board lists 5001 to 5045, 5045 the New Year's notice.
//
//   SchoolNotices::current(clock.now())    // what the board lists now, newest first
#include <QDateTime>
#include <QList>
#include <QString>

namespace SchoolNotices {

struct Notice {
    qint64 noticeId = 0;
    qint64 staffId = 0;      // the publisher's staff record (a notice of the academy); 0: an office
    QString office;          // the office of the school that published it (教务处, 学生工作处, ...);
                             // empty for a staff member's notice, which names the staff's academy
    QString title;
    QString content;         // paragraphs separated by line breaks
    QDateTime published;
};

// The notices listed as of `now`, newest first.
QList<Notice> current(const QDateTime& now);

} // namespace SchoolNotices
