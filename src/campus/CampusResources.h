#pragma once
// The campus screens' own pictures (resources/campus.qrc) and a tap on a plain view.
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace CampusResources {
void ensureLoaded();
inline const QString kCustomerServiceIcon = QStringLiteral("kefu_icon");
} // namespace CampusResources

// Runs an action when a finger lifts inside the widget it pressed (a label or picture that takes
// touches). A child of the widget; goes with it.
class CampusTap : public QObject {
public:
    static CampusTap* attach(QWidget* widget, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CampusTap(QWidget* widget, std::function<void()> action);
    std::function<void()> m_action;
    bool m_pressed = false;
};
