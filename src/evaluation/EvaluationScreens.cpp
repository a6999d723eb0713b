/*
 * Supplies the evaluation screens with session ids, a title bar, row lookup and the row of five
 * stars. The session functions read WholeUserInfoService on each call and keep no copy, so a
 * changed session shows up in the next request. Stars go through makeStars, then placeStars for
 * their frames and setNumEvaluate for their pictures; shownFilledStars reads the result back from
 * the pictures themselves.
 */
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvaluationResources.h"
#include "evaluation/EvaluationRules.h"
#include "evaluation/StdEuvlueTeachTableViewCell.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITableView.h"
#include "session/service/WholeUserInfoService.h"

#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace EvaluationScreens {

qint64 sessionStdId()
{
    const auto& student = WholeUserInfoService::getInstance().studentInfo();
    // Both the record and its id may be missing; either case gives 0.
    return student && student->stdId ? *student->stdId : 0;
}

qint64 sessionTermId()
{
    const auto& term = WholeUserInfoService::getInstance().curTerm();
    return term ? term->termId : 0;
}

qint64 sessionSchoolId()
{
    const UserInfoPtr user = WholeUserInfoService::getInstance().curUserInfo();
    return user && user->userSchoolId ? *user->userSchoolId : 0;
}

qint64 sessionStaffId()
{
    const auto& staff = WholeUserInfoService::getInstance().staffInfo();
    return staff && staff->staffId ? *staff->staffId : 0;
}

qint64 sessionUserId()
{
    return WholeUserInfoService::getInstance().curUserId();
}

void setTheTitleView(UIViewController* screen, const QString& title)
{
    QPointer<UIViewController> self(screen);
    screen->navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(screen));
    screen->setTitle(title);
}

std::optional<int> rowOfButton(UITableView* table, QWidget* button)
{
    if (!table || !button) return std::nullopt;
    // Climbs from the button to the nearest enclosing cell, so the depth of panels between them
    // does not matter.
    for (QWidget* w = button->parentWidget(); w; w = w->parentWidget()) {
        if (auto* cell = qobject_cast<UITableViewCell*>(w)) {
            const std::optional<NSIndexPath> path = table->indexPathForCell(cell);
            // The table may have no index path for this cell; that gives no row instead of a wrong
            // one.
            if (!path) return std::nullopt;
            // The section is dropped, so the result identifies a row only within its section.
            return path->row;
        }
    }
    return std::nullopt;
}

QList<UIImageView*> makeStars(QWidget* parent)
{
    // The pictures must be registered before imageNamed looks them up.
    EvaluationResources::ensureLoaded();
    QList<UIImageView*> stars;
    for (int i = 0; i < 5; ++i) {
        // Stars start empty and without a frame; the caller places them during its layout.
        auto* star = new UIImageView(UIImage::imageNamed(EvaluationResources::kEmptyStar), parent);
        star->setContentMode(UIViewContentMode::ScaleAspectFit);
        stars << star;
    }
    return stars;
}

void placeStars(const QList<UIImageView*>& stars, int x, int y, int size, int gap)
{
    // The step is size plus gap: with x 15, size 14 and gap 4, the stars start at 15, 33, 51, 69
    // and 87.
    for (int i = 0; i < stars.size(); ++i) stars[i]->setGeometry(x + i * (size + gap), y, size, size);
}

void setNumEvaluate(const QList<UIImageView*>& stars, const std::optional<double>& level)
{
    const int n = EvaluationRules::filledStars(level);
    // Sets the picture of each star, not just the filled ones, so a reused row keeps nothing from
    // its former level.
    for (int i = 0; i < stars.size(); ++i) {
        stars[i]->setImage(UIImage::imageNamed(i < n ? EvaluationResources::kFilledStar : EvaluationResources::kEmptyStar));
    }
}

int shownFilledStars(const QList<UIImageView*>& stars)
{
    // Pictures are compared by cache key, so this relies on imageNamed giving the same shared
    // image for the same name each time.
    const qint64 filled = UIImage::imageNamed(EvaluationResources::kFilledStar).cacheKey();
    int n = 0;
    for (const UIImageView* v : stars) n += v->image().cacheKey() == filled ? 1 : 0;
    return n;
}

void showLesson(StdEuvlueTeachTableViewCell* cell, const EvaluateDTO& lesson)
{
    // Missing fields are written as empty texts, which clears what a reused cell showed before.
    cell->titleLabel()->setText(lesson.courseName.value_or(QString()));
    cell->teacherNameLabel()->setText(lesson.staffName.value_or(QString()));
    cell->courseTimeLabel()->setText(lesson.beginTime.value_or(QString()));
}

} // namespace EvaluationScreens
