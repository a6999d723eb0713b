// The look check every screenshot runs (TextLook::screenFaults): labels cut, overlapping, cut
// short or off the Chinese baseline are found, and labels shown as they should pass.
#include "support/TextLook.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/maps/MapView.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/UILineChartView.h"
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>

// A picker's wheel column as the shared pickers make it: the look check knows it by its class
// name (the pickers live above the screen kit), and its rows turn up and down through it.
class WheelPickerColumn : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// A widget that draws one text of its own and tells it: a fault no widget of the kit makes yet
// (a text cut short with no "…", a text shrunk to fit) is planted here to show the rules that
// would find it.
class PlantedText : public QWidget, public UIDrawnTextSource {
public:
    PlantedText(const QList<UIDrawnTextRun>& runs, QWidget* parent) : QWidget(parent), m_runs(runs) {}
    QList<UIDrawnTextRun> drawnTextRuns() const override { return m_runs; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (const UIDrawnTextRun& run : m_runs) {
            p.setFont(run.font);
            p.drawText(run.rect, run.flags, run.text);
        }
    }

private:
    QList<UIDrawnTextRun> m_runs;
};

// A label that paints its text in a smaller font than its own, as a label shrunk to fit would:
// the rule reads the paint, not what the label says.
class ShrunkLabel : public UILabel {
public:
    using UILabel::UILabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(UIFont::systemFontOfSize(11));
        p.drawText(contentsRect(), int(alignment()), text());
    }
};

namespace {
// A table of one empty section per index title, `titles` along its right edge.
class IndexedRows : public UITableViewDataSource {
public:
    explicit IndexedRows(const QStringList& titles) : m_titles(titles) {}
    int numberOfSectionsInTableView(UITableView*) override { return int(m_titles.size()); }
    int numberOfRowsInSection(UITableView*, int) override { return 1; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* table, const NSIndexPath&) override
    {
        Q_UNUSED(table);
        return new UITableViewCell(UITableViewCellStyle::Default, QStringLiteral("Row"));
    }
    QStringList sectionIndexTitlesForTableView(UITableView*) override { return m_titles; }

private:
    QStringList m_titles;
};

UILabel* lookLabel(QWidget* parent, const QString& text, QRect frame, int lines = 1)
{
    auto* label = new UILabel(text, parent);
    label->setFont(UIFont::systemFontOfSize(15));
    label->setNumberOfLines(lines);
    label->setGeometry(frame);
    label->show();
    return label;
}

// A plain widget filled with `color`, as the screens' panels are.
QWidget* filledPanel(QWidget* parent, const QColor& color)
{
    auto* view = new QWidget(parent);
    view->setAutoFillBackground(true);
    QPalette p = view->palette();
    p.setColor(QPalette::Window, color);
    view->setPalette(p);
    return view;
}

int lookLineHeight() { return UILabel::sizeOfText(QStringLiteral("处理人"), UIFont::systemFontOfSize(15), 0, 1).height(); }
} // namespace

class TestTextLook : public QObject {
    Q_OBJECT

    QWidget* screen = nullptr;

    QString faults() { return TextLook::screenFaults(screen).join(QLatin1Char('\n')); }

private slots:
    void init()
    {
        screen = new QWidget;
        screen->setAutoFillBackground(true);
        screen->resize(375, 667);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
    }
    void cleanup()
    {
        delete screen;
        screen = nullptr;
    }

    // Each kind of fault, made on purpose, is found and named with its text and its cut.
    void findsWhatIsWrong_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("named");
        QTest::newRow("line cut by its own box") << 0 << QStringLiteral("\"处理人 王老师\" in QWidget cut at the ");
        QTest::newRow("line cut at the bottom of its row") << 1 << QStringLiteral("\"处理人 王老师\" cut at the bottom (");
        QTest::newRow("two texts on one place") << 2 << QStringLiteral("\"第一行\" and \"第二行\" overlap");
        QTest::newRow("rich text cut without an end") << 4 << QStringLiteral("cut at its right");
        QTest::newRow("digits below the Chinese baseline") << 5 << QStringLiteral("baseline: \"12\"");
        QTest::newRow("one line cut with … its screen does not elide") << 6
            << QStringLiteral("where its screen does not elide it: shows \"一段很长的文字");
        QTest::newRow("wrapped label losing its last line") << 7 << QStringLiteral("loses its last lines");
        QTest::newRow("wrapped label losing its last line, marked as eliding") << 8 << QStringLiteral("loses its last lines");
        QTest::newRow("wrapped label cut at its lines with … not its design") << 9
            << QStringLiteral("where its screen does not elide it");
        QTest::newRow("row cut by a list that holds all its rows") << 10 << QStringLiteral("\"处理人 王老师\" cut at the bottom (");
        QTest::newRow("row cut by a list that cannot scroll") << 11 << QStringLiteral("\"处理人 王老师\" cut at the bottom (");
        QTest::newRow("text under an icon") << 13 << QStringLiteral("\"处理人 王老师\" in QWidget under UIImageView");
        QTest::newRow("text under a button") << 14 << QStringLiteral("\"处理人 王老师\" in QWidget under UIButton");
        QTest::newRow("label with its centre covered, cut by its box") << 15 << QStringLiteral("\"处理人 王老师\" in QWidget cut at the ");
        QTest::newRow("label with its centre covered by a panel") << 16 << QStringLiteral("\"处理人 王老师\" in QWidget under QWidget");
        QTest::newRow("digits above the Chinese baseline, boxes of other tops") << 17 << QStringLiteral("baseline: \"12\"");
        QTest::newRow("digits below the Chinese baseline, boxes of other heights") << 18 << QStringLiteral("px above \"2026\"");
        // Each text a user reads, not labels only.
        QTest::newRow("button title cut with … its screen does not elide") << 20
            << QStringLiteral("\"提交请假申请\" in QWidget ends with \"…\" where its screen does not elide it");
        QTest::newRow("button title cut at the bottom of its button") << 21 << QStringLiteral("\"提交\" in QWidget cut at the ");
        QTest::newRow("field value above its title's baseline") << 22 << QStringLiteral("baseline: \"父亲姓名\" stands");
        QTest::newRow("field placeholder cut with …") << 23 << QStringLiteral("\"请输入父亲的手机号码\" in QWidget ends with \"…\"");
        QTest::newRow("field value cut at the bottom of its row") << 24 << QStringLiteral("\"张建国\" cut at the bottom (");
        QTest::newRow("plain label (a toast, a title) cut at its bottom") << 25 << QStringLiteral("\"加载失败\" in QWidget cut at the bottom");
        QTest::newRow("rich-text bubble cut at its bottom") << 26 << QStringLiteral("cut at its bottom");
        QTest::newRow("plain label under a panel") << 27 << QStringLiteral("\"已签到\" in QWidget under QWidget");
        // Rules each with a case of their own.
        QTest::newRow("rich-text label cut at its bottom") << 30 << QStringLiteral("cut at its bottom (needs");
        QTest::newRow("row cut across its list's way") << 31 << QStringLiteral("\"处理人 王老师\" cut at the right (");
        // What the check could not see.
        QTest::newRow("bar as wide as the screen over half a label") << 40 << QStringLiteral("\"处理人 王老师\" in QWidget under QWidget");
        QTest::newRow("panel holding a list over half a label") << 41 << QStringLiteral("\"处理人 王老师\" in QWidget under QWidget");
        QTest::newRow("row over a row in a scrolling list") << 42 << QStringLiteral("\"处理人 王老师\" in UITableViewCell under UITableViewCell");
        QTest::newRow("list cut by what holds it") << 43 << QStringLiteral("\"处理人 王老师\" cut at the bottom (");
        QTest::newRow("wheel row cut at its column's right") << 44 << QStringLiteral("\"2026年12月16日 星期三\" cut at the right (");
        QTest::newRow("Chinese beside Chinese of its size off its baseline") << 45 << QStringLiteral("baseline: \"姓名\" stands");
        QTest::newRow("bar over the last row of a list that cannot bring it up") << 46 << QStringLiteral("\"处理人 王老师\" in QWidget under QWidget");
        // Texts the kit's widgets draw themselves, read as any label.
        QTest::newRow("tab title wider than its tab") << 50 << QStringLiteral("\"学生事务管理服务中心\" in QWidget cut at the right");
        QTest::newRow("tab badge under an icon") << 51 << QStringLiteral("\"12\" in QWidget under UIImageView");
        QTest::newRow("pager title under a panel") << 52 << QStringLiteral("\"通知公告\" in QWidget under QWidget");
        QTest::newRow("segment title wider than its segment") << 53 << QStringLiteral("\"按学院统计\" in QWidget cut at the right");
        QTest::newRow("menu item wider than the screen") << 54
            << QStringLiteral("\"查看本学期全部请假审批记录与销假情况明细以及导出\" in QWidget cut at the right");
        QTest::newRow("chart legend cut by what holds it") << 55 << QStringLiteral("\"报到完成\" cut at the bottom (");
        QTest::newRow("section index taller than its table") << 56 << QStringLiteral("\"A\" in UITableView cut at the ");
        QTest::newRow("map scale cut by what holds the map") << 57 << QString();
        // Rules no widget of the kit breaks, each on a text planted to break it.
        QTest::newRow("drawn text left out without …") << 60 << QStringLiteral("\"提交请假申请\" in QWidget shows \"提交请假\"");
        QTest::newRow("drawn text in a smaller font") << 61 << QStringLiteral("\"提交请假申请\" in QWidget drawn in a smaller font");
        QTest::newRow("wrapped label left out without …") << 62 << QStringLiteral("leaves text out without \"…\"");
        QTest::newRow("one-line label left out without …") << 63 << QStringLiteral("\"处理人 王老师\" in QWidget shows \"");
        QTest::newRow("label drawn in a smaller font") << 64 << QStringLiteral("\"提交请假申请\" in QWidget drawn in a smaller font");
        QTest::newRow("two names drawn apart, one over the other") << 65
            << QStringLiteral("\"图书馆\" and \"第一教学楼\" stand ");
    }
    void findsWhatIsWrong()
    {
        QFETCH(int, kind);
        QFETCH(QString, named);
        const int lh = lookLineHeight();
        switch (kind) {
        case 0:
            lookLabel(screen, QStringLiteral("处理人 王老师"), QRect(20, 20, 200, lh - 8));
            break;
        case 1: {
            auto* row = new QWidget(screen);
            row->setGeometry(0, 100, 375, 78);
            row->show();
            lookLabel(row, QStringLiteral("处理人 王老师"), QRect(80, 78 - lh + 6, 200, lh));
            break;
        }
        case 2:
            lookLabel(screen, QStringLiteral("第一行"), QRect(20, 20, 200, lh));
            lookLabel(screen, QStringLiteral("第二行"), QRect(30, 20 + lh / 3, 200, lh));
            break;
        case 4: {
            auto* label = lookLabel(screen, QString(), QRect(20, 20, 60, lh));
            NSAttributedString rich(QStringLiteral("共 12 人已签到，3 人未签到"));
            rich.addColor(Qt::red, 2, 2);
            label->setAttributedText(rich);
            break;
        }
        case 5: {
            lookLabel(screen, QStringLiteral("问题"), QRect(60, 20, 100, lh + 8));
            // Digits in a label of the same row and font whose text stands 3 px lower.
            UILabel* number = lookLabel(screen, QStringLiteral("12"), QRect(20, 20, 40, lh + 8));
            number->setContentsMargins(0, 6, 0, 0);
            break;
        }
        case 6:
            lookLabel(screen, QStringLiteral("一段很长的文字，").repeated(6), QRect(20, 200, 150, lh));
            break;
        case 7:
        case 8: {
            // A cell whose row keeps two lines of a text that wraps into more.
            auto* cell = new QWidget(screen);
            cell->setGeometry(0, 100, 375, 2 * lh + 20);
            cell->show();
            UILabel* text = lookLabel(cell, QStringLiteral("请假的理由写得很长，").repeated(6), QRect(20, 10, 200, 2 * lh), 0);
            LabelElision::allow(text, kind == 8);
            break;
        }
        case 9:
            lookLabel(screen, QStringLiteral("请假的理由写得很长，").repeated(6), QRect(20, 100, 200, 3 * lh), 2);
            break;
        case 10:
        case 11: {
            // A table inside a card: the row's second line ends below the list's edge.
            auto* list = new UIScrollView(screen);
            list->setGeometry(0, 100, 375, 60);
            list->setContentSize(QSizeF(375, kind == 10 ? 60 : 120));
            list->setScrollEnabled(kind != 11);
            list->show();
            auto* row = new QWidget(list->contentView());
            row->setGeometry(0, 0, 375, 120);
            row->show();
            lookLabel(row, QStringLiteral("处理人 王老师"), QRect(20, 60 - lh / 2, 200, lh));
            break;
        }
        case 13:
        case 14: {
            auto* row = new QWidget(screen);
            row->setGeometry(0, 100, 375, 60);
            row->show();
            UILabel* text = lookLabel(row, QStringLiteral("处理人 王老师"), QRect(20, 10, 200, lh));
            // Set over the text's end, as an icon placed by the row's right edge that moved left.
            const int textWidth = QFontMetrics(text->font()).horizontalAdvance(text->text());
            const QRect over(20 + textWidth - 20, 5, 30, 30);
            if (kind == 13) {
                QPixmap icon(30, 30);
                icon.fill(Qt::darkGreen);
                auto* image = new UIImageView(icon, row);
                image->setGeometry(over);
                image->show();
            } else {
                auto* button = new UIButton(QStringLiteral("+"), row);
                button->setBackgroundColor(Qt::darkGreen);
                button->setGeometry(over);
                button->show();
            }
            break;
        }
        case 15:
        case 16: {
            auto* row = new QWidget(screen);
            row->setGeometry(0, 100, 375, 60);
            row->show();
            UILabel* text = lookLabel(row, QStringLiteral("处理人 王老师"), QRect(20, 10, 200, kind == 15 ? lh - 8 : lh));
            // A small filled panel over the middle of the label (a badge, a stray view).
            const QRect centre(text->geometry().center() - QPoint(10, 10), QSize(20, 20));
            QWidget* badge = filledPanel(row, Qt::red);
            badge->setGeometry(centre);
            badge->show();
            break;
        }
        case 17:
            // The digits' box starts 2 px higher than the Chinese one's: their text stands 2 px higher.
            lookLabel(screen, QStringLiteral("问题"), QRect(60, 20, 100, lh));
            lookLabel(screen, QStringLiteral("12"), QRect(20, 18, 40, lh));
            break;
        case 18: {
            // A value in a taller box, its text laid at the box's bottom: 3 px below the title's.
            lookLabel(screen, QStringLiteral("出生日期"), QRect(20, 20, 100, lh));
            UILabel* value = lookLabel(screen, QStringLiteral("2026"), QRect(140, 20, 100, lh + 6));
            value->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
            value->setContentsMargins(0, 0, 0, 3);
            break;
        }
        case 20:
        case 21: {
            auto* button = new UIButton(kind == 20 ? QStringLiteral("提交请假申请") : QStringLiteral("提交"), screen);
            button->setTitleColor(Qt::black);
            button->setGeometry(kind == 20 ? QRect(20, 20, 50, 40) : QRect(20, 20, 80, 8));
            button->show();
            break;
        }
        case 22:
        case 23:
        case 24: {
            auto* row = new QWidget(screen);
            row->setGeometry(0, 100, 375, kind == 24 ? 30 : 44);
            row->show();
            lookLabel(row, QStringLiteral("父亲姓名"), QRect(15, 0, 80, 44));
            auto* field = new UITextField(row);
            field->setFont(UIFont::systemFontOfSize(15));
            if (kind == 23) {
                field->setPlaceholder(QStringLiteral("请输入父亲的手机号码"));
                field->setGeometry(100, 0, 70, 44);
            } else {
                field->setText(QStringLiteral("张建国"));
                // Its line set 4 px higher than the title's, as a field with room kept below.
                field->setGeometry(100, kind == 24 ? 12 : 0, 200, 44);
                if (kind == 22) field->setTextMargins(0, 0, 0, 8);
            }
            field->show();
            break;
        }
        case 25:
        case 27: {
            auto* toast = new QLabel(kind == 25 ? QStringLiteral("加载失败") : QStringLiteral("已签到"), screen);
            toast->setFont(UIFont::systemFontOfSize(15));
            toast->setGeometry(20, 20, 100, kind == 25 ? 8 : lh);
            toast->show();
            if (kind == 27) {
                QWidget* badge = filledPanel(screen, Qt::red);
                badge->setGeometry(30, 20, 20, lh);
                badge->show();
            }
            break;
        }
        case 26: {
            auto* bubble = new QLabel(screen);
            bubble->setTextFormat(Qt::RichText);
            bubble->setWordWrap(true);
            bubble->setText(QStringLiteral("明天上午<b>八点</b>在图书馆门口集合，一起去参加志愿活动，请大家准时到达"));
            bubble->setGeometry(20, 20, 150, lh);
            bubble->show();
            break;
        }
        case 30: {
            auto* label = lookLabel(screen, QString(), QRect(20, 20, 150, lh), 0);
            NSAttributedString rich(QStringLiteral("共 12 人已签到，3 人未签到，另有 5 人请假，2 人迟到"));
            rich.addColor(Qt::red, 2, 2);
            label->setAttributedText(rich);
            break;
        }
        case 31:
        case 43: {
            // A list that scrolls up and down: across it cuts its rows like any view (31); its
            // holder, lower than it, cuts the rows that show in the list (43).
            QWidget* holder = screen;
            if (kind == 43) {
                holder = new QWidget(screen);
                holder->setGeometry(0, 100, 375, 100);
                holder->show();
            }
            auto* list = new UIScrollView(holder);
            list->setGeometry(0, kind == 43 ? 0 : 100, kind == 43 ? 375 : 70, 200);
            list->setContentSize(QSizeF(list->width(), 600));
            list->show();
            auto* row = new QWidget(list->contentView());
            row->setGeometry(0, kind == 43 ? 100 - lh / 2 : 0, 375, 44);
            row->show();
            lookLabel(row, QStringLiteral("处理人 王老师"), QRect(20, 0, 200, lh));
            break;
        }
        case 40:
        case 41:
        case 46: {
            UILabel* text = lookLabel(screen, QStringLiteral("处理人 王老师"), QRect(20, 300, 200, lh));
            if (kind == 46) {
                // The label in a list's last row, the list at its end: nothing brings it up.
                auto* list = new UIScrollView(screen);
                list->setGeometry(0, 0, 375, 320);
                list->setContentSize(QSizeF(375, 640));
                list->show();
                text->setParent(list->contentView());
                text->setGeometry(20, 600, 200, lh);   // on the screen at y 280
                text->show();
                list->setContentOffset(QPointF(0, 320));
            }
            // A bar over the lower half of the label, as wide as the screen, or a panel that holds a list.
            QWidget* bar = filledPanel(screen, Qt::lightGray);
            const int top = (kind == 46 ? 280 : 300) + lh / 2;
            bar->setGeometry(kind == 41 ? QRect(100, top, 200, 60) : QRect(0, top, 375, 60));
            if (kind == 41) (new UIScrollView(bar))->setGeometry(0, 20, 200, 40);
            bar->show();
            bar->raise();
            break;
        }
        case 42: {
            auto* list = new UIScrollView(screen);
            list->setGeometry(0, 100, 375, 200);
            list->setContentSize(QSizeF(375, 600));
            list->show();
            auto* row = new UITableViewCell(UITableViewCellStyle::Default, QString(), list->contentView());
            row->setGeometry(0, 60, 375, 44);
            row->show();
            lookLabel(row, QStringLiteral("处理人 王老师"), QRect(20, 0, 200, lh));
            auto* next = new UITableViewCell(UITableViewCellStyle::Default, QString(), list->contentView());
            next->setAutoFillBackground(true);
            next->setGeometry(0, 60 + lh / 2, 375, 44);
            next->show();
            break;
        }
        case 44: {
            auto* column = new WheelPickerColumn(screen);
            column->setGeometry(20, 100, 120, 200);
            column->show();
            auto* row = new QLabel(QStringLiteral("2026年12月16日 星期三"), column);
            row->setFont(UIFont::systemFontOfSize(20));
            row->setGeometry(0, 80, 300, 40);
            row->show();
            break;
        }
        case 45: {
            // Two texts of one size, 4 px apart in height: one row read off two lines.
            lookLabel(screen, QStringLiteral("姓名"), QRect(20, 20, 60, lh));
            lookLabel(screen, QStringLiteral("张三"), QRect(100, 24, 100, lh));
            break;
        }
        case 50:
        case 51: {
            auto* bar = new UITabBar(screen);
            QList<UITabBarItem*> items;
            for (const QString& title : {QStringLiteral("首页"), kind == 50 ? QStringLiteral("学生事务管理服务中心") : QStringLiteral("消息"),
                                         QStringLiteral("我的"), QStringLiteral("设置")}) {
                items << new UITabBarItem(bar);
                items.last()->setTitle(title);
            }
            items.at(1)->setBadgeValue(QStringLiteral("12"));
            bar->setItems(items);
            bar->setGeometry(0, 618, 375, 49);
            bar->show();
            if (kind == 51) {
                // An icon set where the second tab's badge stands.
                QPixmap icon(16, 16);
                icon.fill(Qt::darkGreen);
                auto* image = new UIImageView(icon, screen);
                image->setGeometry(bar->tabRect(1).center().x() + 12, 618 + 2, 16, 16);
                image->show();
            }
            break;
        }
        case 52: {
            auto* pager = new UITabPagerController(screen);
            QList<UIViewController*> pages;
            for (const QString& title : {QStringLiteral("学校要闻"), QStringLiteral("通知公告")}) {
                pages << new UIViewController(pager);
                pages.last()->setTitle(title);
            }
            pager->view()->setParent(screen);
            pager->view()->setGeometry(0, 100, 375, 300);
            pager->view()->show();
            pager->setViewControllers(pages);
            QVERIFY(TestSupport::waitFor([&] { return pager->tabBar()->width() == 375; }));
            const QRect title = pager->titleRect(1).translated(pager->tabBar()->mapTo(screen, QPoint()));
            QWidget* panel = filledPanel(screen, Qt::red);
            panel->setGeometry(title.center().x() - 10, title.top(), 20, title.height());
            panel->show();
            break;
        }
        case 53: {
            auto* segments = new UISegmentedControl({QStringLiteral("按学院统计"), QStringLiteral("按专业")}, screen);
            segments->setFont(UIFont::systemFontOfSize(15));
            segments->setGeometry(20, 100, 120, 29);
            segments->show();
            break;
        }
        case 54: {
            UIPopupMenuItem item;
            item.title = QStringLiteral("查看本学期全部请假审批记录与销假情况明细以及导出");
            QVERIFY(UIPopupMenu::showMenuInView(screen, QRect(300, 60, 40, 30), {item}));
            break;
        }
        case 55: {
            auto* chart = new UILineChartView(screen);
            chart->hide();
            chart->setSeries({{QStringLiteral("报到预约"), Qt::red, {1, 2}}, {QStringLiteral("报到完成"), Qt::blue, {2, 1}}});
            auto* holder = new QWidget(screen);
            holder->setGeometry(0, 100, 375, UILineChartLegend::kLineHeight + 4);
            holder->show();
            QWidget* legend = chart->makeLegend(160);
            legend->setParent(holder);
            legend->move(20, 0);
            legend->show();
            break;
        }
        case 56: {
            QStringList letters;
            for (char c = 'A'; c <= 'Z'; ++c) letters << QString(QLatin1Char(c));
            auto* rows = new IndexedRows(letters);
            auto* table = new UITableView(screen);
            connect(table, &QObject::destroyed, [rows] { delete rows; });
            table->setGeometry(0, 100, 375, 200);
            table->setDataSource(rows);
            table->show();
            table->reloadData();
            QVERIFY(TestSupport::waitFor([&] {
                auto* strip = table->findChild<QWidget*>(QStringLiteral("sectionIndex"));
                return strip && strip->isVisible() && strip->height() > 0;
            }));
            break;
        }
        case 57: {
            // A map taller than the view that holds it: the holder's foot cuts the scale's text
            // (a panel set over the scale would only move it, the map keeps it clear of covers).
            auto* holder = new QWidget(screen);
            holder->setGeometry(0, 100, 375, 300);
            holder->show();
            auto* map = new MapView(holder);
            map->setGeometry(0, 0, 375, 300);
            map->show();
            const QList<UIDrawnTextRun> runs = map->drawnTextRuns();
            QVERIFY2(!runs.isEmpty() && runs.constLast().fromBaseline, "the map tells its scale");
            const UIDrawnTextRun scale = runs.constLast();
            holder->resize(375, int(scale.rect.y()) - 4);
            named = QStringLiteral("\"%1\" cut at the bottom (").arg(scale.text);
            break;
        }
        case 60:
        case 61: {
            UIDrawnTextRun run;
            run.whole = QStringLiteral("提交请假申请");
            run.text = kind == 60 ? QStringLiteral("提交请假") : run.whole;
            run.font = UIFont::systemFontOfSize(kind == 60 ? 15 : 11);
            run.rect = QRectF(0, 0, 120, 40);
            run.flags = Qt::AlignCenter;
            run.clip = run.rect;
            auto* planted = new PlantedText({run}, screen);
            planted->setFont(UIFont::systemFontOfSize(15));
            planted->setGeometry(20, 100, 120, 40);
            planted->show();
            break;
        }
        case 62:
            // Narrower than "…": the label's last line has no room even for the mark.
            lookLabel(screen, QStringLiteral("请假的理由写得很长，").repeated(3), QRect(20, 100, 6, 2 * lh), 0);
            break;
        case 63:
            lookLabel(screen, QStringLiteral("处理人 王老师"), QRect(20, 100, 6, lh));
            break;
        case 64: {
            auto* label = new ShrunkLabel(QStringLiteral("提交请假申请"), screen);
            label->setFont(UIFont::systemFontOfSize(15));
            label->setGeometry(20, 100, 200, lh);
            label->show();
            break;
        }
        case 65: {
            // Two places' names a map sets apart, the second a line under the first.
            const QFont font = UIFont::systemFontOfSize(13);
            const QFontMetrics fm(font);
            QList<UIDrawnTextRun> names;
            int y = 10;
            for (const QString& name : {QStringLiteral("图书馆"), QStringLiteral("第一教学楼")}) {
                UIDrawnTextRun run;
                run.text = run.whole = name;
                run.font = font;
                run.fromBaseline = true;
                run.rect = QRectF(10, y + fm.ascent(), fm.horizontalAdvance(name), fm.height());
                run.clip = QRectF(0, 0, 200, 100);
                run.apart = true;
                names << run;
                y += fm.height();
            }
            auto* planted = new PlantedText(names, screen);
            planted->setFont(font);
            planted->setGeometry(20, 100, 200, 100);
            planted->show();
            break;
        }
        }
        const QString found = faults();
        QVERIFY2(found.contains(named), qPrintable(found));
    }

    // A text field's value or placeholder stands on its title's baseline after whatever changes
    // what it shows: its font, its placeholder, its alignment, and a text being composed (pinyin)
    // where the placeholder stood.
    void fieldKeepsItsTitlesBaseline_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("font") << 0;
        QTest::newRow("placeholder") << 1;
        QTest::newRow("alignment") << 2;
        QTest::newRow("composing on an empty field") << 3;
    }
    void fieldKeepsItsTitlesBaseline()
    {
        QFETCH(int, change);
        UILabel* title = lookLabel(screen, QStringLiteral("手机号码"), QRect(15, 100, 80, 44));
        auto* field = new UITextField(screen);
        field->setGeometry(100, 100, 200, 44);
        if (change == 0) {
            field->setFont(UIFont::systemFontOfSize(11));
            field->setText(QStringLiteral("13912345678"));
        } else if (change == 2) {
            field->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            field->setText(QStringLiteral("张建国"));
        } else {
            field->setPlaceholder(QStringLiteral("Phone"));
        }
        field->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        switch (change) {
        case 0:
            field->setFont(UIFont::systemFontOfSize(20));
            title->setFont(UIFont::systemFontOfSize(20));
            break;
        case 1:
            field->setPlaceholderText(QStringLiteral("请输入手机号码"));
            break;
        case 2:
            field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case 3: {
            field->setFocus();
            QVERIFY(TestSupport::waitFor([&] { return field->hasFocus(); }));
            QInputMethodEvent composing(QStringLiteral("zhang"), {});
            QCoreApplication::sendEvent(field, &composing);
            QVERIFY(field->isComposing());
            break;
        }
        }
        QVERIFY(TestSupport::settle());
        const QStringList found = TextLook::screenFaults(screen);
        QVERIFY2(found.filter(QStringLiteral("baseline")).isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QVERIFY2(!field->drawnTextRuns().isEmpty(), "the field tells its text");
    }

    // A text field tells what its paint draws: its runs, drawn where it says, ink the pixels the
    // field shows (a value, a value composed in its middle, a value in a rounded box, a hidden
    // password, a placeholder cut with "…").
    void fieldTellsWhatItPaints_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("value") << 0;
        QTest::newRow("composed in the middle") << 1;
        QTest::newRow("rounded box") << 2;
        QTest::newRow("password") << 3;
        QTest::newRow("placeholder cut") << 4;
    }
    void fieldTellsWhatItPaints()
    {
        QFETCH(int, kind);
        auto* field = new UITextField(screen);
        field->setGeometry(100, 100, kind == 4 ? 90 : 200, 44);
        field->setTextColor(Qt::black);
        QPalette pal = field->palette();
        pal.setColor(QPalette::PlaceholderText, Qt::black);
        field->setPalette(pal);
        if (kind == 2) field->setBorderStyle(UITextBorderStyle::RoundedRect);
        if (kind == 3) field->setSecureTextEntry(true);
        if (kind == 4) field->setPlaceholder(QStringLiteral("请输入父亲的手机号码"));
        else field->setText(QStringLiteral("张三丰 Li"));
        field->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        if (kind == 1) {
            field->setCursorPosition(1);
            QInputMethodEvent composing(QStringLiteral("wang"), {});
            QCoreApplication::sendEvent(field, &composing);
        }
        QVERIFY(TestSupport::settle());
        const QList<UIDrawnTextRun> runs = field->drawnTextRuns();
        QVERIFY(!runs.isEmpty());
        // What the runs draw, on the field's own ground, against the field's own pixels: the
        // ink above the baseline (a composed text's underline and the cursor left aside).
        const QImage shown = screen->grab(field->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        QImage told(field->size(), QImage::Format_RGB32);
        told.fill(screen->palette().color(QPalette::Window));
        {
            QPainter p(&told);
            p.drawImage(0, 0, shown);
            p.fillRect(told.rect(), screen->palette().color(QPalette::Window));
            p.setPen(Qt::black);
            for (const UIDrawnTextRun& run : runs) {
                p.save();
                p.setClipRect(run.clip);
                p.setFont(run.font);
                if (run.fromBaseline) p.drawText(run.rect.topLeft(), run.text);
                else p.drawText(run.rect, run.flags, run.text);
                p.restore();
            }
        }
        const QFontMetrics fm(runs.first().font);
        const int baseline = int(runs.first().fromBaseline ? runs.first().rect.y() : field->height() / 2 + fm.ascent() / 2);
        int ink = 0, differ = 0;
        for (int y = 0; y < baseline && y < field->height(); ++y) {
            for (int x = 0; x < field->width(); ++x) {
                const bool a = qGray(shown.pixel(x, y)) < 128, b = qGray(told.pixel(x, y)) < 128;
                ink += a ? 1 : 0;
                differ += a != b ? 1 : 0;
            }
        }
        QVERIFY2(ink > 50, "the field shows its text");
        QVERIFY2(differ * 10 < ink, qPrintable(QStringLiteral("%1 of %2 ink pixels differ; told \"%3\"").arg(differ).arg(ink).arg(runs.first().text)));
    }

    // What shows as it should passes: whole lines inside their rows, long texts ended with "…"
    // where the screen marks them as eliding, a row scrolled partly out of its list, a text
    // covered whole by a filled row above it, a clear tap target over a row, an icon beside a
    // text and a text on a picture.
    void passesWhatShowsWell()
    {
        const int lh = lookLineHeight();
        auto* row = new QWidget(screen);
        row->setGeometry(0, 0, 375, 7 + 3 * lh + 10 + 7);
        row->show();
        int y = 7;
        for (const QString& text : {QStringLiteral("张三"), QStringLiteral("申请加入 软件工程1班"), QStringLiteral("处理人 王老师")}) {
            lookLabel(row, text, QRect(80, y, 200, lh));
            y += lh + 5;
        }
        // Texts the screen's design ends with "…": one line, and a wrapped one at its two lines.
        LabelElision::allow(lookLabel(screen, QStringLiteral("一段很长的文字，").repeated(6), QRect(20, 200, 150, lh)));
        LabelElision::allow(lookLabel(screen, QStringLiteral("一段很长的文字，").repeated(6), QRect(180, 170, 150, 2 * lh), 2));
        lookLabel(screen, QStringLiteral("12"), QRect(20, 240, 40, lh));
        lookLabel(screen, QStringLiteral("问题 Room 305"), QRect(60, 240, 200, lh));

        auto* list = new UIScrollView(screen);
        list->setGeometry(0, 300, 375, 100);
        list->setContentSize(QSizeF(375, 400));
        list->show();
        auto* partly = new QWidget(list->contentView());
        partly->setGeometry(0, 90, 375, 44);
        partly->show();
        lookLabel(partly, QStringLiteral("只露出一半的行"), QRect(20, 0, 200, 44));

        lookLabel(screen, QStringLiteral("被盖住的文字"), QRect(20, 450, 200, lh));
        auto* cover = new QWidget(screen);
        cover->setAutoFillBackground(true);
        cover->setGeometry(0, 440, 375, 60);
        cover->show();
        lookLabel(cover, QStringLiteral("上面的文字"), QRect(30, 10, 200, lh));

        // A clear button over a whole row (a tap target), an icon beside a text, a text set
        // on a picture.
        auto* tapRow = new QWidget(screen);
        tapRow->setGeometry(0, 520, 375, 44);
        tapRow->show();
        lookLabel(tapRow, QStringLiteral("整行都能点"), QRect(20, 0, 200, 44));
        QPixmap icon(20, 20);
        icon.fill(Qt::darkGreen);
        auto* beside = new UIImageView(icon, tapRow);
        beside->setGeometry(330, 12, 20, 20);
        beside->show();
        auto* tap = new UIButton(tapRow);
        tap->setGeometry(tapRow->rect());
        tap->show();
        QPixmap banner(375, 60);
        banner.fill(Qt::lightGray);
        auto* picture = new UIImageView(banner, screen);
        picture->setGeometry(0, 580, 375, 60);
        picture->show();
        lookLabel(screen, QStringLiteral("图片上的标题"), QRect(20, 590, 200, lh));

        QCOMPARE(faults(), QString());
    }

    // Texts of every kind shown as they should pass: a button's title, a plain label, a field's
    // value and placeholder, a wheel's row, and a row under a bar over a list's end that the
    // list can still scroll up above the bar.
    void passesTextsOfEveryKind()
    {
        const int lh = lookLineHeight();
        auto* button = new UIButton(QStringLiteral("提交"), screen);
        button->setTitleColor(Qt::black);
        button->setGeometry(20, 20, 80, 40);
        button->show();
        auto* toast = new QLabel(QStringLiteral("加载失败"), screen);
        toast->setGeometry(120, 600, 100, 40);
        toast->show();
        auto* value = new UITextField(screen);
        value->setText(QStringLiteral("张建国"));
        value->setGeometry(20, 70, 150, 44);
        value->show();
        auto* empty = new UITextField(screen);
        empty->setPlaceholder(QStringLiteral("请输入手机号"));
        empty->setGeometry(200, 600, 150, 44);
        empty->show();
        // A field's value beside its title, both centred in one row: on one baseline.
        lookLabel(screen, QStringLiteral("父亲姓名"), QRect(235, 150, 65, 44));
        auto* father = new UITextField(screen);
        father->setText(QStringLiteral("张建国"));
        father->setGeometry(300, 148, 70, 48);
        father->show();
        auto* column = new WheelPickerColumn(screen);
        column->setGeometry(20, 120, 200, 100);
        column->show();
        for (int i = 0; i < 3; ++i) {
            auto* row = new QLabel(QStringLiteral("%1日").arg(14 + i), column);
            row->setAlignment(Qt::AlignCenter);
            row->setGeometry(0, -20 + 40 * i, 200, 40);   // the first turned partly out of the top
            row->show();
        }
        auto* list = new UIScrollView(screen);
        list->setGeometry(0, 240, 375, 320);
        list->setContentSize(QSizeF(375, 640));
        list->show();
        lookLabel(list->contentView(), QStringLiteral("处理人 王老师"), QRect(20, 300, 200, lh));
        QWidget* bar = filledPanel(screen, Qt::lightGray);
        bar->setGeometry(0, 240 + 300 + lh / 2, 375, 60);
        bar->show();
        QCOMPARE(faults(), QString());
    }

    // The texts the kit's widgets draw, shown as they should, pass: a tab bar's titles and a
    // badge, a pager's titles scrolled partly out of its bar, a segmented control, a menu, a
    // legend whose title wraps onto a second line under the first, a section index, and a map's
    // scale (a text view's placeholder: tst_text_limit).
    void passesDrawnTextsOfTheKit()
    {
        auto* bar = new UITabBar(screen);
        QList<UITabBarItem*> items;
        for (const QString& title : {QStringLiteral("首页"), QStringLiteral("消息"), QStringLiteral("通讯录"), QStringLiteral("我的")}) {
            items << new UITabBarItem(bar);
            items.last()->setTitle(title);
        }
        items.at(1)->setBadgeValue(QStringLiteral("99+"));
        bar->setItems(items);
        bar->setGeometry(0, 618, 375, 49);
        bar->show();

        auto* pager = new UITabPagerController(screen);
        QList<UIViewController*> pages;
        for (const QString& title : {QStringLiteral("学校要闻"), QStringLiteral("通知公告"), QStringLiteral("学术动态"), QStringLiteral("校园文化"),
                                     QStringLiteral("媒体聚焦"), QStringLiteral("招生就业"), QStringLiteral("图片新闻")}) {
            pages << new UIViewController(pager);
            pages.last()->setTitle(title);
        }
        pager->view()->setParent(screen);
        pager->view()->setGeometry(0, 0, 375, 100);
        pager->view()->show();
        pager->setViewControllers(pages);
        pager->setSelectedIndex(5, false);
        QVERIFY(TestSupport::waitFor([&] { return pager->titleRect(1).left() < 0 && pager->titleRect(1).right() > 0; }));

        auto* segments = new UISegmentedControl({QStringLiteral("按学院"), QStringLiteral("按专业")}, screen);
        segments->setFont(UIFont::systemFontOfSize(15));
        segments->setGeometry(20, 110, 200, 29);
        segments->show();

        auto* chart = new UILineChartView(screen);
        chart->hide();
        chart->setSeries({{QStringLiteral("报到预约人数（按天统计的全部学院合计）"), Qt::red, {1, 2}}, {QStringLiteral("报到完成"), Qt::blue, {2, 1}}});
        QWidget* legend = chart->makeLegend(160);
        QVERIFY(static_cast<UILineChartLegend*>(legend)->lineCount() > 2);
        legend->setParent(screen);
        legend->move(20, 150);
        legend->show();

        auto* rows = new IndexedRows({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("张")});
        auto* table = new UITableView(screen);
        connect(table, &QObject::destroyed, [rows] { delete rows; });
        table->setGeometry(200, 150, 175, 150);
        table->setDataSource(rows);
        table->show();
        table->reloadData();
        QVERIFY(TestSupport::waitFor([&] {
            auto* strip = table->findChild<QWidget*>(QStringLiteral("sectionIndex"));
            return strip && strip->isVisible() && strip->height() > 0;
        }));

        auto* map = new MapView(screen);
        map->setGeometry(0, 310, 375, 150);
        map->show();
        QVERIFY(map->showsScale());

        QCOMPARE(faults(), QString());

        // A menu over all of it: the screen under it is hidden, its items are read.
        UIPopupMenuItem item;
        item.title = QStringLiteral("查看记录");
        QVERIFY(UIPopupMenu::showMenuInView(screen, QRect(20, 300, 40, 30), {item, item}));
        QCOMPARE(faults(), QString());
    }

    // A screenshot of a screen with a cut line fails the test that took it, set SCREENSHOT_DIR
    // or not.
    void screenshotFailsItsTest()
    {
        auto* row = new QWidget(screen);
        row->setGeometry(0, 100, 375, 40);
        row->show();
        lookLabel(row, QStringLiteral("处理人 王老师"), QRect(80, 30, 200, lookLineHeight()));
        ScreenDriver ui(screen);
        qunsetenv("SCREENSHOT_DIR");
        QEXPECT_FAIL("", "the cut line fails the screenshot", Continue);
        ui.screenshot(QStringLiteral("look_cut_row"));
    }
};

SA_TEST_MAIN(TestTextLook)
#include "tst_text_look.moc"
