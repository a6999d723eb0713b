/*
 * Lays one question and its answer out as two texts in a scrolling column. viewDidLoad takes both
 * texts from the stored FaqBO once, so setFaq has to be called before the view loads; a later call
 * changes what faq() returns but not the labels. After that, each layout pass only fits the column
 * to the current bounds of the view.
 */
#include "campus/faq/FaqDetailController.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ScrollColumn.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QPalette>

namespace FaqDetailMetrics {
constexpr int kGap = 15;
constexpr int kSide = 18;
constexpr int kLineSide = 16;
constexpr int kBottomMargin = 20;
} // namespace FaqDetailMetrics

FaqDetailController::FaqDetailController(QObject* parent) : BaseViewController(parent) {}

void FaqDetailController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Palette::background());
    setTitle(QStringLiteral("问题详情"));
    if (auto* nav = navigationController()) nav->navigationBar()->setTranslucent(false);

    m_column = new ScrollColumn(view(), Palette::background());
    m_questionLabel = m_column->addText(Palette::font(Palette::kFontBody), Palette::textDark(), FaqDetailMetrics::kSide,
                                        FaqDetailMetrics::kGap);
    m_questionLabel->setText(m_faq.faqTitle);
    m_column->addRule(FaqDetailMetrics::kLineSide, FaqDetailMetrics::kGap);
    m_answerLabel = m_column->addText(Palette::font(Palette::kFontBody), Palette::textLight(), FaqDetailMetrics::kSide,
                                      FaqDetailMetrics::kGap);
    m_answerLabel->setText(m_faq.faqContent);
    m_column->setBottomMargin(FaqDetailMetrics::kBottomMargin);
    place();
}

void FaqDetailController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    place();
}

void FaqDetailController::place()
{
    // Until viewDidLoad has built the column there is nothing to lay out, so an earlier layout
    // pass does nothing here.
    if (m_column) m_column->place(view()->rect());
}

#include "moc_FaqDetailController.cpp"
