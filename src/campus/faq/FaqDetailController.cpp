#include "campus/faq/FaqDetailController.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"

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
    view()->setAutoFillBackground(true);
    QPalette pal = view()->palette();
    pal.setColor(QPalette::Window, Palette::background());
    view()->setPalette(pal);
    setTitle(QStringLiteral("问题详情"));
    if (auto* nav = navigationController()) nav->navigationBar()->setTranslucent(false);

    m_scrollView = new UIScrollView(view());
    m_scrollView->setBackgroundColor(Palette::background());
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    QWidget* content = m_scrollView->contentView();

    m_questionLabel = new UILabel(content);
    m_questionLabel->setNumberOfLines(0);
    m_questionLabel->setFont(Palette::font(Palette::kFontBody));
    m_questionLabel->setTextColor(Palette::textDark());
    m_questionLabel->setText(m_faq.faqTitle);

    m_line = new QWidget(content);
    m_line->setAutoFillBackground(true);
    QPalette rule = m_line->palette();
    rule.setColor(QPalette::Window, Palette::detailRule());
    m_line->setPalette(rule);
    m_line->show();

    m_answerLabel = new UILabel(content);
    m_answerLabel->setNumberOfLines(0);
    m_answerLabel->setFont(Palette::font(Palette::kFontBody));
    m_answerLabel->setTextColor(Palette::textLight());
    m_answerLabel->setText(m_faq.faqContent);
    place();
}

void FaqDetailController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    place();
}

void FaqDetailController::place()
{
    if (!m_scrollView) return;
    m_scrollView->setGeometry(view()->rect());
    const int width = view()->width();
    const int textWidth = qMax(1, width - 2 * FaqDetailMetrics::kSide);
    int y = FaqDetailMetrics::kGap;
    const int questionHeight = m_questionLabel->sizeThatFits(textWidth).height();
    m_questionLabel->setGeometry(FaqDetailMetrics::kSide, y, textWidth, questionHeight);
    y += questionHeight + FaqDetailMetrics::kGap;
    m_line->setGeometry(FaqDetailMetrics::kLineSide, y, qMax(1, width - 2 * FaqDetailMetrics::kLineSide), Palette::kSeparatorHeight);
    y += Palette::kSeparatorHeight + FaqDetailMetrics::kGap;
    const int answerHeight = m_answerLabel->sizeThatFits(textWidth).height();
    m_answerLabel->setGeometry(FaqDetailMetrics::kSide, y, textWidth, answerHeight);
    y += answerHeight + FaqDetailMetrics::kBottomMargin;
    m_scrollView->contentView()->resize(width, y);
    m_scrollView->setContentSize(QSizeF(width, y));
}

#include "moc_FaqDetailController.cpp"
