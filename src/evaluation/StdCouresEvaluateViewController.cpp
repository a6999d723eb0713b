/*
 * Lets a student rate a lesson with one to five stars and at least one tag, then sends the result.
 * Nothing but the background appears until the tags have loaded; their arrival builds the whole
 * form, top to bottom, each part placed from the bottom edge of the one above. Taps on stars and
 * tags update m_startPoint and m_selectTagDict and repaint the views at once. The submit button
 * checks those two and the plan id, then saves. The views only mirror the choice, so state and
 * paint must change together.
 */
#include "evaluation/StdCouresEvaluateViewController.h"
#include "evaluation/EvaluationResources.h"
#include "evaluation/EvaluationRules.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITapGestureRecognizer.h"

#include <QPainter>
#include <algorithm>
#include <QPainterPath>

namespace {
constexpr int kFormSide = 18;
// The form's content starts 78 points below the top of the screen, under the 64-point bar.
constexpr int kFormCourseTop = 78 - UIMetrics::kTopBarHeight;

// A tag of the grid: centred text in a rounded box with a thin border.
class FormTagLabel : public LabelWithObj {
public:
    using LabelWithObj::LabelWithObj;
    void setBox(const QColor& fill, const QColor& border)
    {
        m_fill = fill;
        m_border = border;
        // Setting the colours alone draws nothing; update() asks for the repaint that shows them.
        update();
    }
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        {
            // The inner block ends this painter before the base class paints the text, since a
            // widget may have only one active painter at a time.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath box;
            // A 0.5 wide pen is centred on the path, so moving it in by 0.25 keeps the whole
            // border inside the widget.
            box.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), Palette::kButtonRadius,
                               Palette::kButtonRadius);
            p.fillPath(box, m_fill);
            p.setPen(QPen(m_border, 0.5));
            p.drawPath(box);
        }
        LabelWithObj::paintEvent(e);
    }

private:
    QColor m_fill = Qt::white;
    QColor m_border = Palette::textLight();
};

QWidget* formLine(QWidget* parent, int y, int width)
{
    auto* w = ViewUtil::panel(parent, Palette::background());
    w->setGeometry(0, y, width, 1);
    return w;
}

} // namespace

StdCouresEvaluateViewController::StdCouresEvaluateViewController(QObject* parent) : BaseViewController(parent) {}

void StdCouresEvaluateViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    EvaluationResources::ensureLoaded();
    setTitle(QStringLiteral("课程评价"));
    ViewUtil::setBackgroundColor(view(), Palette::background());
    // The form is built from the reply, so a failed load leaves the screen without one.
    loadTags();
}

void StdCouresEvaluateViewController::loadTags()
{
    const ScreenLoad load(*this, "评价标签");
    EvluateTeachServiceTool::getStdEvaluateEvaTagListWithSchoolId(
        EvaluationScreens::sessionSchoolId(),
        load.done([this](const StdEvaTagListDTO& reply) {
            initAllViewsWithTagArray(reply.evaTagList.value_or(QList<StdEvaTagDetail>()));
        }),
        load.toastThenLeave());
}

void StdCouresEvaluateViewController::initAllViewsWithTagArray(const QList<StdEvaTagDetail>& tags)
{
    if (m_form) return;   // built once
    const int width = view()->width();
    m_form = ViewUtil::panel(view(), Palette::panel());

    auto* course = new UILabel(m_courseName, m_form);
    course->setFont(Palette::font(Palette::kFontBody));
    course->setNumberOfLines(0);
    // A long name wraps and pushes everything below it down; 18 is the least height, which also
    // covers an empty name.
    const int courseH = std::max(18, course->sizeThatFits(width - 2 * kFormSide).height());
    course->setGeometry(kFormSide, kFormCourseTop, width - 2 * kFormSide, courseH);

    UILabel* score = ViewUtil::label(m_form, Palette::kFontDetail, Palette::textLight(),
                                     QStringLiteral("评分"), {.sizedToFit = true});
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so the + 1 here and
    // below gives the true lower edge before the gap is added.
    score->move(kFormSide, course->geometry().bottom() + 1 + 12);
    const int starCentre = score->geometry().center().y() - 2;
    m_starViewArray.clear();
    for (int i = 0; i < 5; ++i) {
        auto* star = new ImageViewWithObj(m_form);
        star->setImage(UIImage::imageNamed(EvaluationResources::kEmptyStar));
        star->setContentMode(UIViewContentMode::ScaleAspectFit);
        // The star carries its zero-based position, which changeStar reads back to tell which one
        // was tapped.
        star->setExtra(i);
        // A step of 24 with stars 18 wide leaves gaps of 6; subtracting 9, half the height,
        // centres them on starCentre.
        star->setGeometry(score->geometry().right() + 1 + 8 + 24 * i, starCentre - 9, 18, 18);
        UITapGestureRecognizer::addTo(star, [this](QWidget* v) { changeStar(v); });
        m_starViewArray << star;
    }
    const int line1 = score->geometry().bottom() + 1 + 8;
    formLine(m_form, line1, width);

    UILabel* tagCaption = ViewUtil::label(m_form, Palette::kFontDetail, Palette::textLight(),
                                          QStringLiteral("评价标签"), {.sizedToFit = true});
    tagCaption->move(kFormSide, line1 + 1 + 12);
    const int gridTop = tagCaption->geometry().bottom() + 1;
    // Starts at the top of the grid, so with no usable tags the second line still lands just below
    // the caption.
    int lastBottom = gridTop;
    m_tagLabelArray.clear();
    int index = 0;
    for (const StdEvaTagDetail& tag : tags) {
        // A tag the server sent without an id or a name could be neither shown nor sent.
        if (!EvaluationRules::isUsableTag(tag)) continue;
        auto* label = new FormTagLabel(m_form);
        label->setText(*tag.evaTagName);
        label->setFont(Palette::font(Palette::kFontDetail));
        label->setTextAlignment(Qt::AlignCenter);
        // The whole tag travels with its label, so selectTag needs no lookup in the list the
        // server sent.
        label->setExtra(QVariant::fromValue(tag));
        // The index counts only the tags that are shown, so a skipped one leaves no hole: if the
        // second of three is unusable, the third takes cell 1. tagFrame counts from the grid's own
        // top, hence the shift.
        const QRectF frame = EvaluationRules::tagFrame(index++, width).translated(0, gridTop);
        label->setGeometry(frame.toRect());
        paintTag(label, false);
        UITapGestureRecognizer::addTo(label, [this](QWidget* v) { selectTag(v); });
        m_tagLabelArray << label;
        // After the loop this holds the bottom of the last tag placed, which decides where the
        // line and the button go.
        lastBottom = label->geometry().bottom() + 1;
    }
    const int line2 = lastBottom + 8;
    formLine(m_form, line2, width);

    m_submitButton = new UIButton(QStringLiteral("提交评价"), m_form);
    m_submitButton->setBackgroundColor(Palette::panel());
    m_submitButton->setCornerRadius(Palette::kButtonRadius);
    m_submitButton->setBorder(0.5, Palette::theme());
    m_submitButton->setTitleFont(Palette::font(Palette::kFontDetail));
    m_submitButton->setTitleColor(Palette::theme());
    // The right edge of the button sits kFormSide from the edge of the form, in line with the
    // other margins.
    m_submitButton->setGeometry(width - kFormSide - 66, line2 + 8, 66, 22);
    m_submitButton->addTarget(this, [this] { commentTeach(); });

    // The height is known only now, after the wrapped name and the tag rows have been placed.
    m_form->setGeometry(0, 0, width, m_submitButton->geometry().bottom() + 1 + 8);
    m_form->show();
}

void StdCouresEvaluateViewController::paintTag(LabelWithObj* label, bool chosen)
{
    // The cast is unchecked, so only labels made as FormTagLabel may be passed; those in the grid
    // are.
    auto* tag = static_cast<FormTagLabel*>(label);
    if (chosen) {
        tag->setBox(Palette::theme(), Palette::theme());
        tag->setTextColor(Qt::white);
    } else {
        tag->setBox(Palette::panel(), Palette::textLight());
        tag->setTextColor(Palette::textLight());
    }
}

void StdCouresEvaluateViewController::changeStar(QWidget* star)
{
    auto* tapped = dynamic_cast<ImageViewWithObj*>(star);
    if (!tapped) return;
    const int position = tapped->extra().toInt();
    // Kept zero-based, and empty until the first tap. Another tap can move the rating but not
    // clear it.
    m_startPoint = position;
    for (ImageViewWithObj* s : std::as_const(m_starViewArray)) {
        // All stars up to and including the tapped one are filled: a tap on position 2 fills 0, 1
        // and 2 and empties 3 and 4.
        s->setImage(UIImage::imageNamed(s->extra().toInt() <= position ? EvaluationResources::kFilledStar
                                                                        : EvaluationResources::kEmptyStar));
    }
}

void StdCouresEvaluateViewController::selectTag(QWidget* label)
{
    auto* tapped = dynamic_cast<LabelWithObj*>(label);
    if (!tapped) return;
    const StdEvaTagDetail tag = tapped->extra().value<StdEvaTagDetail>();
    if (!tag.evaTagId) return;
    // A tap toggles the tag: the dictionary, keyed by tag id, says whether it is chosen, and the
    // label is repainted to match in the same branch.
    if (m_selectTagDict.contains(*tag.evaTagId)) {
        m_selectTagDict.remove(*tag.evaTagId);
        paintTag(tapped, false);
    } else {
        m_selectTagDict.insert(*tag.evaTagId, tag);
        paintTag(tapped, true);
    }
}

void StdCouresEvaluateViewController::commentTeach()
{
    // One problem is reported at a time, and each failing case returns with the choices untouched,
    // so the student can complete the form and press again.
    switch (EvaluationRules::checkForm(m_startPoint, int(m_selectTagDict.size()), m_stdPlanId)) {
    case EvaluationRules::FormCheck::NoStar:
        AlertUtil::alert(QStringLiteral("请评星级"), this);
        return;
    case EvaluationRules::FormCheck::NoTag:
        AlertUtil::alert(QStringLiteral("请至少选择一个标签"), this);
        return;
    case EvaluationRules::FormCheck::NoPlan:
        // Opened without a lesson: there is nothing to save the evaluation under.
        AlertUtil::alert(QStringLiteral("未找到要评价的课程"), this);
        return;
    case EvaluationRules::FormCheck::Ok:
        break;
    }
    // Ids and names are joined in one call from the same list of values, so both texts describe
    // the same tags.
    const EvaluationRules::TagTexts texts = EvaluationRules::joinTags(m_selectTagDict.values());
    // On failure every choice stays: the student may send again.
    const ScreenSave save(this, m_submitButton);
    // The stored position runs from 0 to 4 and the level sent from 1 to 5, so the third star,
    // position 2, is sent as 3. Dereferencing is valid here because the NoStar case has already
    // returned.
    EvluateTeachServiceTool::saveEvaluateFromServiceWithStdPlanId(m_stdPlanId, *m_startPoint + 1, texts.ids, texts.names,
                                                                  save.succeeded(QStringLiteral("评教成功"), save.leave()),
                                                                  save.failed());
}

#include "moc_StdCouresEvaluateViewController.cpp"
