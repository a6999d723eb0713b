// Colours, dates, alerts, toasts, small views and the text cells.
#include "support/TextLook.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/DateUtil.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScrollColumn.h"
#include "foundation/ui/SimpleProgressView.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/UIColorHex.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ViewsWithObj.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"
#include <QAnimationDriver>
#include <QElapsedTimer>
#include <QSet>
#include <QTest>
#include <QSignalSpy>
#include <cmath>

namespace {
// Animations advance only when the test says so.
class HeldAnimationClock : public QAnimationDriver {
public:
    HeldAnimationClock() { install(); }
    ~HeldAnimationClock() override { uninstall(); }
    void advanceBy(qint64 ms)
    {
        m_now += ms;
        advance();
    }
    qint64 elapsed() const override { return m_now; }

private:
    qint64 m_now = 0;
};

// A list of place names in text cells, as the campus search shows them.
class PlaceList : public QObject, public UITableViewDataSource, public UITableViewDelegate {
public:
    QStringList names;
    int numberOfRowsInSection(UITableView*, int) override { return int(names.size()); }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tv, const NSIndexPath& ip) override
    {
        auto* cell = tv->dequeueReusableCell<TextContentCell>(QStringLiteral("place"), ip);
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        cell->contentLabel->setText(names.value(ip.row));
        return cell;
    }
};
} // namespace

class TstFoundationUi : public QObject {
    Q_OBJECT
private slots:
    // A detail page stacks its texts and rules with their gaps, measures texts at the page's
    // width (a narrower page gives a long text more lines), and scrolls a text longer than the
    // screen.
    void scrollColumnStacksAndScrolls()
    {
        QWidget page;
        page.resize(375, 600);
        auto* column = new ScrollColumn(&page, Palette::panel());
        UILabel* title = column->addText(Palette::font(Palette::kFontBody), Palette::textDark(), 18, 15);
        title->setText(QStringLiteral("标题"));
        QWidget* rule = column->addRule(16, 10);
        UILabel* body = column->addText(Palette::font(Palette::kFontBody), Palette::textMedium(), 18, 7);
        body->setText(QStringLiteral("很长的正文。").repeated(200));
        column->setBottomMargin(20);
        const int height = column->place(page.rect());

        QCOMPARE(title->geometry().topLeft(), QPoint(18, 15));
        QCOMPARE(title->width(), 375 - 36);
        QCOMPARE(rule->geometry(), QRect(16, title->geometry().bottom() + 1 + 10, 375 - 32, Palette::kSeparatorHeight));
        QCOMPARE(body->y(), rule->geometry().bottom() + 1 + 7);
        QCOMPARE(height, body->geometry().bottom() + 1 + 20);
        QVERIFY(height > page.height());
        QCOMPARE(column->scrollView()->contentSize().height(), double(height));
        QCOMPARE(body->height(), body->sizeThatFits(body->width()).height());   // never cut

        const int wideBody = body->height();
        column->place(QRect(0, 0, 250, 600));
        QVERIFY(body->height() > wideBody);
        QCOMPARE(rule->width(), 250 - 32);
    }

    void init() { UIAnimation::setEnabled(false); }

    void hexColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<QColor>("expected");   // invalid: the clear colour
        QColor half(235, 79, 56);
        half.setAlphaF(0.5);
        QTest::newRow("hash, blanks, half") << " #EB4F38 " << 0.5 << half;
        QTest::newRow("bare") << "00bb9c" << 1.0 << QColor(0, 0xbb, 0x9c);
        QTest::newRow("0x") << "0x00bb9c" << 1.0 << QColor(0, 0xbb, 0x9c);
        QTest::newRow("0X then #") << "0X#00BB9C" << 1.0 << QColor(0, 0xbb, 0x9c);
        QTest::newRow("newline") << "\n#f8f9fa\n" << 1.0 << QColor(0xf8, 0xf9, 0xfa);
        QTest::newRow("three digits") << "#fff" << 1.0 << QColor();
        QTest::newRow("eight digits") << "#ff00ff00" << 1.0 << QColor();
        QTest::newRow("empty") << "" << 1.0 << QColor();
        QTest::newRow("not hex") << "#gg0000" << 1.0 << QColor();
        QTest::newRow("signed") << "#+10000" << 1.0 << QColor();
    }
    void hexColour()
    {
        QFETCH(QString, text);
        QFETCH(double, alpha);
        QFETCH(QColor, expected);
        const QColor c = UIColor::colorWithHexString(text, alpha);
        if (!expected.isValid()) {
            QCOMPARE(c.alpha(), 0);
            return;
        }
        QCOMPARE(c.rgb(), expected.rgb());
        QCOMPARE(c.alphaF(), expected.alphaF());
    }

    void weekdayName_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::newRow("Sunday") << QDate(2016, 9, 4) << "星期日";
        QTest::newRow("Monday") << QDate(2016, 9, 5) << "星期一";
        QTest::newRow("Saturday") << QDate(2016, 9, 10) << "星期六";
        QTest::newRow("invalid") << QDate() << "";
    }
    void weekdayName()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QCOMPARE(DateUtil::weekdayName(date), name);
    }

    void weekdayNumbers()
    {
        QCOMPARE(DateUtil::weekdayName(1), QString("星期日"));
        QCOMPARE(DateUtil::weekdayName(7), QString("星期六"));
        QCOMPARE(DateUtil::weekdayName(0), QString());
        QCOMPARE(DateUtil::weekdayName(8), QString());
    }

    void formatPeriod_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("text");
        QTest::newRow("same day") << "2016-09-01 08:00:00" << "2016-09-01 09:40:00" << "09月01日08:00-09:40";
        QTest::newRow("next day") << "2016-09-01 08:00:00" << "2016-09-02 09:40:00" << "09月01日08:00-09月02日09:40";
        QTest::newRow("year end") << "2016-12-31 22:00:00" << "2017-01-01 01:30:00" << "12月31日22:00-01月01日01:30";
        QTest::newRow("same day a year apart") << "2016-09-01 08:00:00" << "2017-09-01 09:40:00"
                                               << "09月01日08:00-09月01日09:40";
        QTest::newRow("unreadable") << "tomorrow" << "2016-09-01 09:40:00" << "";
    }
    void formatPeriod()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, text);
        QCOMPARE(DateUtil::formatPeriod(start, end), text);
    }

    void compareByDay()
    {
        const QDateTime a(QDate(2016, 9, 1), QTime(8, 0));
        const QDateTime b = a.addSecs(36 * 3600);
        QCOMPARE(DateUtil::compareByDay(a, b), 1);
        QCOMPARE(DateUtil::compareByDay(b, a), -1);
        QCOMPARE(DateUtil::compareByDay(a, a.addSecs(86399)), 0);
        QVERIFY(DateUtil::isSameDay(a, a.addSecs(3600)));
        QVERIFY(!DateUtil::isSameDay(a, b));
    }

    void alertShowsAfterCurrentWorkAndRunsTheRightHandler()
    {
        UIWindow window;
        window.show();
        auto* screen = new UIViewController;
        window.setRootViewController(screen);
        ScreenDriver ui(&window);
        int runs = 0;
        AlertUtil::alertWithCancel("确定退出吗？", screen, [&] { ++runs; });
        // Dispatched to the main queue: nothing yet while the caller's work runs.
        QVERIFY(!ui.hasText("确定退出吗？"));
        QVERIFY(ui.waitForText("确定退出吗？"));
        QVERIFY(ui.hasText("提示"));
        QVERIFY(ui.findButton("确定")->mapTo(&window, QPoint()).x() < ui.findButton("取消")->mapTo(&window, QPoint()).x());
        QVERIFY(ui.tapText("取消"));
        QCOMPARE(runs, 0);
        QVERIFY(!ui.hasText("确定退出吗？"));

        AlertUtil::alertWithCancel("再次确认", screen, [&] { ++runs; });
        QVERIFY(ui.waitForText("再次确认"));
        QVERIFY(ui.tapText("确定"));
        QCOMPARE(runs, 1);

        AlertUtil::alertWithReturn("暂无数据", screen, [&] { runs += 10; });
        QVERIFY(ui.waitForText("暂无数据"));
        QVERIFY(!ui.findButton("确定"));
        QVERIFY(ui.tapText("返回"));
        QCOMPARE(runs, 11);

        // From another thread, and for a screen already gone: no crash, nothing shown.
        Dispatch::globalAsync([screen] { AlertUtil::alert("来自后台", screen); });
        QVERIFY(ui.waitForText("来自后台"));
        QVERIFY(ui.tapText("确定"));
        auto* gone = new UIViewController;
        AlertUtil::alert("不会出现", gone);
        delete gone;
        QTest::qWait(50);
        QVERIFY(!ui.hasText("不会出现"));
    }

    void toastHidesAt075AndRunsActionOnceAt105_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("withAction");
        QTest::newRow("failure, no action") << false << false;
        QTest::newRow("failure, action") << false << true;
        QTest::newRow("success, action") << true << true;
    }
    void toastHidesAt075AndRunsActionOnceAt105()
    {
        QFETCH(bool, success);
        QFETCH(bool, withAction);
        UIAnimation::setEnabled(true);
        QWidget view;
        view.resize(375, 603);
        view.show();
        ScreenDriver ui(&view);
        ProgressHUD* hud = ProgressHUD::showHUDAddedTo(&view, true);
        QPointer<ProgressHUD> guard(hud);
        int runs = 0;
        qint64 ranAt = -1;
        QElapsedTimer clock;
        clock.start();
        HideClock hidden(hud, &clock);
        std::function<void()> action;
        if (withAction)
            action = [&] {
                ++runs;
                ranAt = clock.elapsed();
            };
        if (success)
            hud->showSuccess("保存成功", action);
        else
            hud->showFailure("网络异常，请稍后重试", action);
        QCOMPARE(hud->mode(), ProgressHUDMode::CustomView);
        QVERIFY(hud->customView());
        QCOMPARE(hud->customView()->objectName(), success ? QString("CheckMark") : QString("ErrorMark"));
        QVERIFY(ui.hasText(success ? "保存成功" : "网络异常，请稍后重试"));
        // Lower bounds and order only: a busy machine may run each step late, never early.
        QVERIFY(hud->isShowing());
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
        QVERIFY2(hidden.at >= 750, qPrintable(QString::number(hidden.at)));
        if (withAction) {
            QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 5000);
            QVERIFY2(ranAt >= 1040, qPrintable(QString::number(ranAt)));
            QVERIFY(ranAt >= hidden.at);
        }
        // A late or second run would come before this marker, queued after the action's time.
        bool marker = false;
        Dispatch::mainAfter(qMax<qint64>(0, 1400 - clock.elapsed()), [&] { marker = true; });
        QTRY_VERIFY_WITH_TIMEOUT(marker, 5000);
        QCOMPARE(runs, withAction ? 1 : 0);
        UIAnimation::setEnabled(false);
    }

    // The after-hide action belongs to the hiding itself: while the fade is held (a busy
    // screen), the action waits however long, and it runs once the overlay is gone. An overlay
    // whose view closes before it hid still runs its action, once.
    void toastActionWaitsForTheFade()
    {
        UIAnimation::setEnabled(true);
        HeldAnimationClock clock;
        QWidget view;
        view.resize(375, 603);
        view.show();
        ProgressHUD* hud = ProgressHUD::showHUDAddedTo(&view, false);
        QPointer<ProgressHUD> guard(hud);
        int runs = 0;
        bool overlayGoneAtRun = false;
        hud->hide(true, 0.0, [&] {
            ++runs;
            overlayGoneAtRun = guard.isNull() || !guard->isVisible();
        });
        QTRY_VERIFY(!hud->isShowing());
        // Well past the 0.3 s the fade takes on a free clock: still fading, nothing run.
        QTest::qWait(500);
        QCOMPARE(runs, 0);
        QVERIFY(guard && guard->isVisible());
        clock.advanceBy(150);
        QCOMPARE(runs, 0);
        clock.advanceBy(200);
        QTRY_COMPARE(runs, 1);
        QVERIFY(overlayGoneAtRun);
        QTRY_VERIFY(guard.isNull());

        auto* closing = new QWidget(&view);
        ProgressHUD* second = ProgressHUD::showHUDAddedTo(closing, false);
        second->hide(true, 0.75, [&] { ++runs; });
        delete closing;
        QTRY_COMPARE(runs, 2);
        QTest::qWait(20);
        QCOMPARE(runs, 2);
        UIAnimation::setEnabled(false);
    }

    void textOnlyToast()
    {
        QWidget view;
        view.resize(375, 603);
        view.show();
        ProgressHUD* hud = ProgressHUD::showHUDAddedTo(&view, false);
        hud->showOnlyText("请选择班级");
        QCOMPARE(hud->customView(), nullptr);
        QCOMPARE(hud->labelText(), QString("请选择班级"));
    }

    void backItemLooksAndActs()
    {
        int taps = 0;
        QObject target;
        std::unique_ptr<UIBarButtonItem> item(ViewUtil::getBackItemWithTitle("返回", &target, [&] { ++taps; }));
        auto* button = qobject_cast<UIButton*>(item->customView());
        QVERIFY(button);
        // 87 x 23 for the title, and 10 more on the left where the chevron stands.
        QCOMPARE(button->size(), QSize(97, 23));
        auto* label = button->findChild<UILabel*>();
        QCOMPARE(label->text(), QString("返回"));
        QCOMPARE(label->geometry(), QRect(22, 0, 85, 22));
        QCOMPARE(label->textColor(), QColor(Qt::white));
        auto* picture = button->findChild<UIImageView*>();
        QVERIFY(!picture->image().isNull());
        QCOMPARE(picture->geometry(), QRect(0, 0, 22, 22));
        button->click();
        QCOMPARE(taps, 1);
    }

    // On the green bar the back item shows its whole chevron: as many white pixels left of the
    // title as the picture has ink, and the chevron's tip inside the bar.
    void backItemShowsTheWholeChevron()
    {
        auto* screen = new UIViewController;
        screen->navigationItem()->setLeftBarButtonItem(ViewUtil::getBackItemWithTitle("返回", screen, [] {}));
        auto* nav = new UINavigationController(screen);
        NavigationBarStyle::apply(nav);
        UIWindow window;
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* button = qobject_cast<UIButton*>(screen->navigationItem()->leftBarButtonItem()->customView());
        QVERIFY(button && button->isVisible());
        UINavigationBar* bar = nav->navigationBar();
        const QImage shot = bar->grab().toImage();
        ScreenDriver(&window).screenshot("back_item_on_bar");
        const int labelLeft = button->findChild<UILabel*>()->mapTo(bar, QPoint()).x();
        const QRect area(0, button->mapTo(bar, QPoint()).y(), labelLeft, button->height());
        int shown = 0, leftmost = -1;
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (qGray(shot.pixel(x, y)) > 185) {   // at least half white over the green
                    ++shown;
                    if (leftmost < 0) leftmost = x;
                }
        const QImage ink = button->findChild<UIImageView*>()->image().toImage().scaled(22, 22);
        int inked = 0;
        for (int x = 0; x < ink.width(); ++x)
            for (int y = 0; y < ink.height(); ++y)
                inked += qAlpha(ink.pixel(x, y)) > 128;
        QVERIFY(inked > 10);
        QVERIFY2(shown >= inked * 8 / 10, qPrintable(QString("%1 of %2 pixels of the chevron shown").arg(shown).arg(inked)));
        QVERIFY2(leftmost > 0, qPrintable(QString::number(leftmost)));
    }

    void viewsCarryTheirObject()
    {
        ButtonWithObj b;
        b.setExtra(QVariant::fromValue(QString("床位3")));
        QString seen;
        b.addTarget(nullptr, [&](UIButton* sender) { seen = static_cast<ButtonWithObj*>(sender)->extra().toString(); });
        b.click();
        QCOMPARE(seen, QString("床位3"));
        LabelWithObj l;
        l.setExtra(42);
        QCOMPARE(l.extra().toInt(), 42);
    }

    void progressBarGrowsToItsShare()
    {
        SimpleProgressView bar;
        bar.resize(200, 6);
        bar.setProgress(50);
        bar.show();
        QTRY_VERIFY(bar.progressView());
        QTRY_COMPARE(bar.progressView()->width(), 100);
        QCOMPARE(bar.progressView()->height(), 6);
    }

    // Short lines separated by line breaks (any of the breaks a text may hold) make a text of
    // several lines: in a row of the height each text cell asks for, the user sees every line
    // on a line of its own, each one's glyphs inside the row.
    void textWithLineBreaksShowsEachLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("new lines") << QString("第一行\n第二行\n第三行") << QStringList{"第一行", "第二行", "第三行"};
        QTest::newRow("carriage return and new line") << QString("第一行\r\n第二行") << QStringList{"第一行", "第二行"};
        QTest::newRow("line separator") << (QString("甲") + QChar(0x2028) + QString("乙")) << QStringList{"甲", "乙"};
        QTest::newRow("Latin lines") << QString("a\nb\nc\nd") << QStringList{"a", "b", "c", "d"};
    }
    void textWithLineBreaksShowsEachLine()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        TextHeadWithTextContentCell cell;
        cell.headLabel->setText(QStringLiteral("简介"));
        cell.setContent(text);
        MyInfoTextCell info;
        info.headLabel->setText(QStringLiteral("签名"));
        info.setContent(text);
        const auto seen = [&](UITableViewCell* row, double suggest, UILabel* content) -> QString {
            row->resize(375, int(suggest));
            row->show();
            if (!QTest::qWaitForWindowExposed(row)) return QStringLiteral("not shown");
            row->layoutSubviews();
            const QImage shot = row->grab().toImage();
            const QList<UILabel::DrawnLine> drawn = content->drawnLines();
            QStringList texts;
            qreal below = -1;
            for (const UILabel::DrawnLine& line : drawn) {
                texts << line.text;
                const QRect box = QRectF(line.box).translated(content->mapTo(row, QPoint())).toAlignedRect();
                if (!row->rect().contains(box)) return QStringLiteral("\"%1\" outside the row").arg(line.text);
                if (line.box.top() < below) return QStringLiteral("\"%1\" over the line above").arg(line.text);
                below = line.box.bottom();
                // Ink: pixels that stand out from the row's ground, in the label's text colour.
                const int ground = shot.pixelColor(row->width() - 2, row->height() / 2).lightness();
                int ink = 0;
                for (int y = box.top(); y <= box.bottom(); ++y)
                    for (int x = box.left(); x <= box.right(); ++x) ink += qAbs(shot.pixelColor(x, y).lightness() - ground) > 60;
                if (ink < 3) return QStringLiteral("\"%1\" not drawn").arg(line.text);
            }
            if (texts != lines) return QStringLiteral("lines: %1").arg(texts.join(QLatin1Char('|')));
            return {};
        };
        QCOMPARE(seen(&cell, cell.suggestHeight, cell.contentLabel), QString());
        QCOMPARE(seen(&info, info.suggestHeight, info.contentLabel), QString());
    }

    // The text cells measure a text as their content label lays it out, in the label's own font
    // (14 and 15), so Latin lines ask for as much room as Chinese ones, and a text of many short
    // lines for each of its lines at that font (measured at 13, the row was short of its last
    // line): in a row of the height asked for, every line of the content shows.
    void textCellsMeasureAsTheLabelLaysOut_data()
    {
        TextLook::addWrappedTextRows();
        QStringList shortLines;
        for (int i = 1; i <= 14; ++i) shortLines << QStringLiteral("第%1行").arg(i);
        QTest::newRow("many short lines") << shortLines.join(QLatin1Char('\n'));
    }
    void textCellsMeasureAsTheLabelLaysOut()
    {
        QFETCH(QString, text);
        TextHeadWithTextContentCell cell;
        cell.headLabel->setText(QStringLiteral("简介"));
        cell.setContent(text);
        MyInfoTextCell info;
        info.headLabel->setText(QStringLiteral("签名"));
        info.setContent(text);
        const auto showsEveryLine = [](UITableViewCell* row, double suggest, UILabel* content) {
            row->resize(375, int(suggest > 0 ? suggest : 44));
            row->show();
            if (!QTest::qWaitForWindowExposed(row)) return QStringLiteral("not shown");
            row->layoutSubviews();
            return TextLook::allLinesFault(content, row);
        };
        QCOMPARE(showsEveryLine(&cell, cell.suggestHeight, cell.contentLabel), QString());
        QCOMPARE(showsEveryLine(&info, info.suggestHeight, info.contentLabel), QString());
    }

    // A reused text cell lays out its label for its new text, whether the table hands it out
    // again on a reload or the screen changes the text of a cell in view.
    void reusedTextCellFitsItsNewText_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::newRow("reload hands the cells out again") << true;
        QTest::newRow("text changed in view") << false;
    }
    void reusedTextCellFitsItsNewText()
    {
        QFETCH(bool, reload);
        UIWindow window;
        PlaceList list;
        list.names = {QStringLiteral("实验楼"), QStringLiteral("学生公寓"), QStringLiteral("图书馆")};
        auto* table = new UITableView(UITableViewStyle::Plain, &window);
        table->setGeometry(0, 64, 375, 603);
        table->setDataSource(&list);
        table->setDelegate(&list);
        table->registerClass<TextContentCell>(QStringLiteral("place"));
        window.show();
        table->reloadData();
        const QList<UITableViewCell*> before = table->visibleCells();
        QCOMPARE(before.size(), 3);
        const QStringList found{QStringLiteral("实验楼北区电子信息实验中心"), QStringLiteral("学生公寓十二号楼东门"),
                                QStringLiteral("学生公寓十二号楼西门")};
        if (reload) {
            list.names = found;
            table->reloadData();
            const QList<UITableViewCell*> after = table->visibleCells();   // the same widgets, reused
            QCOMPARE(QSet<UITableViewCell*>(after.begin(), after.end()), QSet<UITableViewCell*>(before.begin(), before.end()));
        } else {
            for (int r = 0; r < 3; ++r)
                static_cast<TextContentCell*>(before[r])->contentLabel->setText(found[r]);
        }
        QCoreApplication::processEvents();
        const QImage shot = window.grab().toImage();
        for (int r = 0; r < 3; ++r) {
            UILabel* label = static_cast<TextContentCell*>(table->visibleCells()[r])->contentLabel;
            QCOMPARE(label->text(), found[r]);
            QVERIFY2(label->width() >= label->sizeThatFits(0).width(),
                     qPrintable(QString("%1: %2 < %3").arg(found[r]).arg(label->width()).arg(label->sizeThatFits(0).width())));
            // The last character is drawn: the label's right end holds ink.
            const QRect inWindow(label->mapTo(&window, QPoint(0, 0)), label->size());
            bool ink = false;
            for (int x = inWindow.right() - 14; x <= inWindow.right() && !ink; ++x)
                for (int y = inWindow.top(); y <= inWindow.bottom() && !ink; ++y)
                    ink = shot.pixelColor(x, y).lightness() < 128;
            QVERIFY2(ink, qPrintable(found[r]));
        }
        ScreenDriver(&window).screenshot(reload ? "text_cells_reused_on_reload" : "text_cells_new_text_in_view");
    }

    void textCellHeights()
    {
        TextHeadWithTextContentCell cell;
        QCOMPARE(cell.headLabel->text(), QString("头部"));
        cell.setContent("短");
        QCOMPARE(cell.suggestHeight, 0.0);
        cell.setContent(QString());
        QCOMPARE(cell.suggestHeight, 0.0);
        // Characters of the 13-point font are 13 points wide: at 180 points a line holds 13 of
        // them, so 12 stay on one line, 24 take two lines, 36 three and 72 six. The heights
        // grow by whole lines; ten points of margin come on top; a line is 13 to 26 points.
        const QString twelve = QString("这是一段会折成三行的内容");
        const auto heightOf = [&](int repeats) {
            cell.setContent(twelve.repeated(repeats));
            return cell.suggestHeight;
        };
        QCOMPARE(heightOf(1), 0.0);
        QCOMPARE(cell.contentLabel->numberOfLines(), 0);
        const double two = heightOf(2), three = heightOf(3), six = heightOf(6);
        const QString figures = QString("%1 %2 %3").arg(two).arg(three).arg(six);
        QVERIFY2(three >= 3 * 13 + 10 && three <= 3 * 26 + 10, qPrintable(figures));
        QVERIFY2(qAbs(2 * (three - 10) - 3 * (two - 10)) <= 3, qPrintable(figures));
        QVERIFY2(qAbs((six - 10) - 2 * (three - 10)) <= 2, qPrintable(figures));
        QCOMPARE(cell.contentLabel->numberOfLines(), 0);

        MyInfoTextCell info;
        QCOMPARE(info.suggestHeight, 0.0);
        info.setContent(twelve);
        QCOMPARE(info.suggestHeight, 0.0);
        QCOMPARE(info.contentLabel->numberOfLines(), 1);
        // The value label draws at 15, the content label above at 14: the same three and six
        // lines, each as high as its own font's line.
        info.setContent(twelve.repeated(3));
        const double infoThree = info.suggestHeight;
        QVERIFY2(infoThree >= three && infoThree <= 3 * 26 + 10, qPrintable(QString::number(infoThree)));
        QCOMPARE(info.contentLabel->numberOfLines(), 0);
        info.setContent(twelve.repeated(6));
        QVERIFY2(qAbs((info.suggestHeight - 10) - 2 * (infoThree - 10)) <= 2, qPrintable(QString::number(info.suggestHeight)));

        TextContentWithCheckBoxCell check;
        QVERIFY(!check.checkImageView->isVisibleTo(&check));
        QVERIFY(!check.checkImageView->image().isNull());
        check.resize(375, 44);
        QCOMPARE(check.checkImageView->geometry(), QRect(375 - 18 - 20, 12, 20, 20));
    }
};

SA_TEST_MAIN(TstFoundationUi)
#include "tst_foundation_ui.moc"
