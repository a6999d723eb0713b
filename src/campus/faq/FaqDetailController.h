#pragma once
// "问题详情": one question above a rule and its answer below, in a scroll area so that a long
// answer can be read. It makes its navigation bar opaque, and the bar stays so afterwards.
#include "campus/net/CampusModels.h"
#include "foundation/ui/BaseViewController.h"

class UILabel;
class ScrollColumn;

class FaqDetailController : public BaseViewController {
    Q_OBJECT
public:
    explicit FaqDetailController(QObject* parent = nullptr);

    void setFaq(const FaqBO& faq) { m_faq = faq; }
    const FaqBO& faq() const { return m_faq; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    UILabel* questionLabel() const { return m_questionLabel; }
    UILabel* answerLabel() const { return m_answerLabel; }

private:
    void place();
    FaqBO m_faq;
    ScrollColumn* m_column = nullptr;
    UILabel* m_questionLabel = nullptr;
    UILabel* m_answerLabel = nullptr;
};
