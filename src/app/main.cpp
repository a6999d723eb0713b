#include "foundation/store/AppConfig.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("student-affairs"));
    QApplication::setOrganizationName(QStringLiteral("StudentAffairs"));
    AppConfig::instance().applyArguments(QApplication::arguments());

    QWidget window;
    window.setWindowTitle(QStringLiteral("学生事务"));
    window.setFixedSize(375, 667);
    window.setStyleSheet(QStringLiteral("background:#f8f9fa;"));
    window.show();
    return app.exec();
}
