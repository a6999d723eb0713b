#pragma once
// One picture of a leave request over the whole screen, titled "照片详情", zoomable from half
// to double size without bounce: below 1 it stays centred, from 1 on it sits at the content's
// origin.
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIViewController.h"

class UIImageView;

class LeaderCheckImagvDetailViewController : public UIViewController, public UIScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 2.0;

    explicit LeaderCheckImagvDetailViewController(QObject* parent = nullptr);
    QString imgScale() const { return m_imgScale; }
    void setImgScale(const QString& path) { m_imgScale = path; }
    UIScrollView* myScrollView() const { return m_myScrollView; }
    UIImageView* imageView() const { return m_imageView; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    QWidget* viewForZoomingInScrollView(UIScrollView* scrollView) override;
    void scrollViewDidZoom(UIScrollView* scrollView) override;

private:
    QString m_imgScale;
    UIScrollView* m_myScrollView = nullptr;
    UIImageView* m_imageView = nullptr;
};
