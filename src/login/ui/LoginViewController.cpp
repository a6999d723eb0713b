/*
 * Takes the user from the choice of a school to the main tab bar. The school list arrives first
 * and lets the last input be restored; login() then checks and stores the input and starts
 * LoginService with this screen as its listener. The service's reports hop to the main queue
 * before they touch widgets, and two of the failure codes lead through a question to binding the
 * device and logging in again. m_load holds the current run with its spinner, and a new run
 * replaces it. The drop-down list has two flags of its own, one for open and one for at rest.
 */
#include "LoginViewController.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ShellResources.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/SessionEndAlert.h"
#include "foundation/ui/ViewUtil.h"
#include "login/DeviceInfoUtil.h"
#include "login/LoginService.h"
#include "login/ui/FindPasswordController.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "session/service/WholeUserInfoService.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QTimer>

const QString LoginViewController::kBindDeviceQuestion = QStringLiteral("您暂未绑定任何设备，是否绑定此设备");
const QString LoginViewController::kChangeDeviceQuestion = QStringLiteral("是否更换绑定设备");
const QString LoginViewController::kSchoolPrompt = QStringLiteral("请选择大学");

namespace {

// Used in both directions of the school list, after UIAnimation::duration() has had its say; where
// that gives 0, the list opens or closes at once.
constexpr int kAnimationMs = 200;

// Where a row's caption stands.
constexpr int kCaptionLeft = 18;

// Rows are 44 high. Callers place the next one at bottom() + 1 + 1, which leaves 1 point of
// background as a line between them.
QWidget* whiteRow(QWidget* parent, int y, int width)
{
    auto* row = ViewUtil::panel(parent, Qt::white);
    row->setGeometry(0, y, width, 44);
    return row;
}

UITextField* rowField(QWidget* row, UILabel* caption, const QString& placeholder)
{
    auto* field = new UITextField(row);
    field->setFont(UIFont::systemFontOfSize(15));
    field->setTextColor(Palette::textLight());
    field->setPlaceholder(placeholder);
    field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    field->setTintColor(Palette::theme());
    field->setBorderStyle(UITextBorderStyle::None);
    // The palette and the style sheet below name the same colours, and in Qt the sheet wins where
    // both apply; a change of colour belongs in both.
    QPalette p = field->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Palette::textLight());
    field->setPalette(p);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; color: %1; selection-background-color: %2; }")
                             .arg(Palette::textLight().name(), Palette::theme().name()));
    // The field starts 31 points after the caption and ends 15 before the row's right edge. A
    // caption from 18 with a width of 30 has right() = 47, so the field starts at 79 and is 281
    // wide in a row of 375.
    const int left = caption->geometry().right() + 1 + 31;
    field->setGeometry(left, 0, row->width() - 15 - left, 44);
    return field;
}
} // namespace

// ---- SelectSchoolCell ----

SelectSchoolCell::SelectSchoolCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    schoolIconImageView = new UIImageView(contentView());
    schoolIconImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    schoolNameLabel = new UILabel(contentView());
    schoolNameLabel->setFont(UIFont::systemFontOfSize(15));
    schoolNameLabel->setTextColor(Palette::textLight());
}

// Places the icon and the name from the content view's size, so it runs after the base class has
// done its own layout. In a height of 60 the icon stands 6 points from the top.
void SelectSchoolCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int h = contentView()->height();
    schoolIconImageView->setGeometry(18, (h - 48) / 2, 48, 48);
    const int left = 18 + 48 + 18;
    // The name starts at 84 and keeps 10 points free on the right; max() stops the width from
    // going negative in a cell narrower than 94.
    schoolNameLabel->setGeometry(left, 0, std::max(0, contentView()->width() - left - 10), h);
}

// ---- LoginViewController ----

LoginViewController::LoginViewController(QObject* parent) : UIViewController(parent)
{
    ShellResources::ensureLoaded();
    // No session is on screen here (nor on what this screen opens before a log-in): an ended
    // session's alert would only lead back here.
    SessionEndAlert::markOutsideSession(this);
}

LoginViewController::~LoginViewController() = default;

// Gives 60 points a school up to four: 3 schools make 180, 4 make 240, and a longer list stays at
// 240 and scrolls. A negative count gives 0.
int LoginViewController::schoolListHeight(int count)
{
    return count < 5 ? std::max(0, count) * 60 : 240;
}

void LoginViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // This screen is not a base screen and is not sent anywhere by the session-ended notice.
    // But a 401 met by one of the loads after the password check ends the login with no
    // outcome for this screen, so a login still spinning takes the notice as its failure;
    // otherwise its overlay would cover the screen for good.
    QPointer<LoginViewController> screen(this);
    NotificationCenter::defaultCenter().addObserver(this, kGoBackToLoginNotification, [screen](const Notification& n) {
        const QString text = n.object.toString();
        Dispatch::onMain([screen, text] {
            // A showing overlay in indeterminate mode is a spinner, the sign that a login is still
            // waiting; an overlay in another mode is left alone.
            ProgressHUD* overlay = screen ? screen->hud() : nullptr;
            if (overlay && overlay->isShowing() && overlay->mode() == ProgressHUDMode::Indeterminate) {
                screen->m_load->toast()(0, text);
            }
        });
    });
    if (navigationController()) {
        navigationController()->setNavigationBarHidden(true, false);
    }
    QWidget* v = view();
    ViewUtil::setBackgroundColor(v, Palette::background());

    // The list starts closed and at rest, and -1 means that no school is chosen, which login()
    // refuses.
    m_isTableViewShow = false;
    m_isTableViewAnimFinish = true;
    m_schoolIndex = -1;

    const int width = UIMetrics::kScreenWidth;
    // The multiplication comes first because 420 / 750 alone is 0 in integers; a width of 375
    // gives a height of 210.
    const int headerHeight = width * 420 / 750;
    auto* header = new UIImageView(UIImage::imageNamed(QStringLiteral("LoginUpBkg")), v);
    header->setContentMode(UIViewContentMode::ScaleToFill);
    header->setGeometry(0, 0, width, headerHeight);

    // School row.
    m_schoolRow = whiteRow(v, headerHeight + 20, width);
    // The row is a plain panel without an action, so eventFilter() picks up its taps.
    m_schoolRow->installEventFilter(this);
    UILabel* schoolCaption =
        ViewUtil::label(m_schoolRow, Palette::kFontBody, Palette::textLight(), QStringLiteral("学校"), {.captionLeft = kCaptionLeft});
    m_schoolLabel = new UILabel(kSchoolPrompt, m_schoolRow);
    m_schoolLabel->setFont(UIFont::systemFontOfSize(15));
    m_schoolLabel->setTextColor(Palette::textPrompt());
    const int schoolLeft = schoolCaption->geometry().right() + 1 + 31;
    // The 45 points kept free on the right hold the arrow, 20 wide and 20 from the edge, and a gap
    // of 5.
    m_schoolLabel->setGeometry(schoolLeft, 0, width - schoolLeft - 45, 44);
    // The label, the arrow and the caption let the mouse through, so a tap on them lands on the
    // row itself, the object that eventFilter() compares with.
    m_schoolLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_firstLineArrow = new UIImageView(UIImage::imageNamed(QStringLiteral("LoginDownArrow")), m_schoolRow);
    m_firstLineArrow->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_firstLineArrow->setGeometry(width - 20 - 20, 12, 20, 20);
    m_firstLineArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    schoolCaption->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Account and password rows.
    QWidget* accountRow = whiteRow(v, m_schoolRow->geometry().bottom() + 1 + 1, width);
    UILabel* accountCaption =
        ViewUtil::label(accountRow, Palette::kFontBody, Palette::textLight(), QStringLiteral("账号"), {.captionLeft = kCaptionLeft});
    m_userIdTextField = rowField(accountRow, accountCaption, QStringLiteral("请输入学号/工号/邮箱"));
    QWidget* passwordRow = whiteRow(v, accountRow->geometry().bottom() + 1 + 1, width);
    UILabel* passwordCaption =
        ViewUtil::label(passwordRow, Palette::kFontBody, Palette::textLight(), QStringLiteral("密码"), {.captionLeft = kCaptionLeft});
    m_passwordTextField = rowField(passwordRow, passwordCaption, QStringLiteral("请输入密码"));
    m_passwordTextField->setSecureTextEntry(true);
    for (UITextField* field : {m_userIdTextField, m_passwordTextField}) {
        QPointer<UITextField> guard(field);
        // Notes the field about to be edited, since keyboardWillShow() has to know which one to
        // keep in sight.
        field->setShouldBeginEditing([this, guard] {
            m_curTextField = guard;
            return true;
        });
        // However the editing ends, the view returns to its place; if the other field is then
        // edited, a further keyboard report can lift it again.
        field->setDidEndEditing([this] { moveViewBack(); });
        // The return key just ends the editing; it doesn't start the login.
        field->setShouldReturn([guard] {
            if (guard) guard->resignFirstResponder();
            return true;
        });
    }

    // Buttons.
    m_loginButton = new UIButton(QStringLiteral("登录"), v);
    m_loginButton->setBackgroundColor(Palette::theme());
    m_loginButton->setCornerRadius(4);
    m_loginButton->setTitleColor(Qt::white);
    m_loginButton->setTitleFont(UIFont::systemFontOfSize(17));
    m_loginButton->setGeometry(5, passwordRow->geometry().bottom() + 1 + 22, width - 10, 44);
    m_loginButton->addTarget(this, [this] { login(); });

    m_forgetPasswordButton = new UIButton(QStringLiteral("忘记密码?"), v);
    m_forgetPasswordButton->setTitleColor(Palette::textFaint());
    m_forgetPasswordButton->setTitleFont(UIFont::systemFontOfSize(13));
    // The size must be final before the next call, which lines up the right edges of the two
    // buttons by this width.
    m_forgetPasswordButton->sizeToFit();
    m_forgetPasswordButton->move(m_loginButton->geometry().right() + 1 - m_forgetPasswordButton->width(),
                                 m_loginButton->geometry().bottom() + 1 + 8);
    m_forgetPasswordButton->addTarget(this, [this] { gotoFindPwdController(); });

    // The school list drops down over the rows below the school row.
    m_selectSchoolTableView = new UITableView(UITableViewStyle::Grouped, v);
    m_selectSchoolTableView->setBackgroundColor(Qt::white);
    m_selectSchoolTableView->setShowsVerticalScrollIndicator(false);
    m_selectSchoolTableView->registerClass<SelectSchoolCell>(SelectSchoolCell::kReuseIdentifier);
    m_selectSchoolTableView->setDataSource(this);
    m_selectSchoolTableView->setDelegate(this);
    // The height stays 0 until setSchoolList() knows how many schools there are.
    m_selectSchoolTableView->setGeometry(0, m_schoolRow->geometry().bottom() + 1 + 1, width, 0);
    // The table keeps this effect, and the methods that show and hide the list fetch it from there
    // to change the opacity.
    auto* effect = new QGraphicsOpacityEffect(m_selectSchoolTableView);
    effect->setOpacity(0.1);
    m_selectSchoolTableView->setGraphicsEffect(effect);
    m_selectSchoolTableView->hide();
    m_selectSchoolTableView->raise();

    // The school list; the cache may answer before this returns.
    QPointer<LoginViewController> self(this);
    // An answer may arrive during this call, so it comes after the widgets that the handlers fill
    // have been made.
    CommonCacheService::getInstance().getSchoolList(
        [self](const GetSchoolList& list) {
            if (!self) return;
            // The list must be in place before the last input is restored, because the stored
            // school is looked up in it.
            self->setSchoolList(list);
            self->restoreLastInput();
        },
        [self](qint64, const QString& message) {
            if (self) AlertUtil::alert(message, self);
        });

    // A tap anywhere ends editing; taps still reach the views below.
    v->installEventFilter(this);
    if (QInputMethod* im = QGuiApplication::inputMethod()) {
        connect(im, &QInputMethod::keyboardRectangleChanged, this, [this] {
            QInputMethod* method = QGuiApplication::inputMethod();
            // The rectangle also changes when the keyboard leaves; that case is passed over here,
            // since the end of editing brings the view back.
            if (method && method->isVisible() && method->keyboardRectangle().height() > 0) {
                keyboardWillShow(int(method->keyboardRectangle().height()));
            }
        });
    }
}

void LoginViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // The bar of this navigation controller stays hidden for good.
    if (navigationController() && !navigationController()->isNavigationBarHidden()) {
        navigationController()->setNavigationBarHidden(true, false);
    }
}

// Watches two objects: a release on the school row opens or closes the list, and a press on the
// root view ends editing. The base class gives the result, so neither case swallows the event
// here.
bool LoginViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_schoolRow) {
            showSelectSchoolTable();
        }
    }
    if (event->type() == QEvent::MouseButtonPress && isViewLoaded() && watched == view()) {
        keyboardHide();
    }
    return UIViewController::eventFilter(watched, event);
}

// Replaces the schools and fits the table's height to them, but doesn't open it. An answer without
// a list counts as an empty one, and m_hasSchoolArray still becomes true: it says that an answer
// came, not that there are schools.
void LoginViewController::setSchoolList(const GetSchoolList& list)
{
    m_schoolArray = list.schoolList.value_or(QList<Organization>());
    m_hasSchoolArray = true;
    // The row count and the cells are read straight from m_schoolArray, so the table must reload
    // whenever the array is replaced.
    m_selectSchoolTableView->reloadData();
    QRect r = m_selectSchoolTableView->geometry();
    r.setHeight(schoolListHeight(int(m_schoolArray.size())));
    m_selectSchoolTableView->setGeometry(r);
}

// Runs after the first load of the list alone; a later load from a tap on the row skips it, so
// text typed meanwhile is not overwritten.
void LoginViewController::restoreLastInput()
{
    if (!m_hasSchoolArray) {
        return;
    }
    const qint64 schoolId = NSUserDefaultUtil::getSchoolId();
    // An id of 0 or less means that no school was stored. A stored school missing from the list
    // leaves the prompt standing, while the account and password are filled in all the same.
    if (schoolId > 0) {
        for (int i = 0; i < m_schoolArray.size(); ++i) {
            if (m_schoolArray.at(i).orgId == schoolId) {
                chooseSchool(i);
                break;
            }
        }
    }
    m_userIdTextField->setText(NSUserDefaultUtil::getUserName());
    m_passwordTextField->setText(NSUserDefaultUtil::getPassword());
}

// The index must lie inside m_schoolArray, since at() doesn't accept any other; both callers see
// to that.
void LoginViewController::chooseSchool(int index)
{
    m_schoolIndex = index;
    m_schoolLabel->setText(m_schoolArray.at(index).orgName);
    m_schoolLabel->setTextColor(Palette::textLight());
}

// A tap is ignored while the list is moving, closes an open list and opens a closed one. With no
// schools at hand it asks for the list again, which gives the user a retry after a failed first
// load.
void LoginViewController::showSelectSchoolTable()
{
    if (!m_isTableViewAnimFinish) {
        return;
    }
    if (m_isTableViewShow) {
        hideSchoolTable();
        return;
    }
    if (!m_schoolArray.isEmpty()) {
        showSchoolTable();
        return;
    }
    QPointer<LoginViewController> self(this);
    CommonCacheService::getInstance().getSchoolList(
        [self](const GetSchoolList& list) {
            // The screen is tested inside the hop because it may go away before the main queue
            // gets to this block.
            Dispatch::mainAsync([self, list] {
                if (!self) return;
                self->setSchoolList(list);
                self->showSchoolTable();
            });
        },
        [self](qint64, const QString&) {
            // The text is the same whatever the reason for the failure.
            if (self) AlertUtil::alert(QStringLiteral("请检查网络连接"), self);
        });
}

void LoginViewController::showSchoolTable()
{
    // Checked again because a list asked for by a tap arrives later, when another tap may already
    // have set the table moving.
    if (!m_isTableViewAnimFinish) {
        return;
    }
    m_firstLineArrow->setImage(UIImage::imageNamed(QStringLiteral("LoginUpArrow")));
    // Stays false until schoolTableAnimationEnded(), so taps in between do nothing.
    m_isTableViewAnimFinish = false;
    // The list fades in while still hidden, then shows at once.
    const int ms = UIAnimation::duration(kAnimationMs);
    if (ms == 0) {
        schoolTableAnimationEnded(QStringLiteral("show"));
        return;
    }
    QPointer<LoginViewController> self(this);
    // Nothing is drawn during this wait, as the table is still hidden; the timer just holds the
    // opening back by the animation's length.
    QTimer::singleShot(ms, this, [self] {
        if (self) self->schoolTableAnimationEnded(QStringLiteral("show"));
    });
}

void LoginViewController::hideSchoolTable()
{
    m_firstLineArrow->setImage(UIImage::imageNamed(QStringLiteral("LoginDownArrow")));
    m_isTableViewAnimFinish = false;
    const int ms = UIAnimation::duration(kAnimationMs);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_selectSchoolTableView->graphicsEffect());
    // With no time or no effect to fade, the closing ends at once, through the same final step as
    // the animated one.
    if (ms == 0 || !effect) {
        if (effect) effect->setOpacity(0);
        schoolTableAnimationEnded(QStringLiteral("dismiss"));
        return;
    }
    auto* fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(ms);
    fade->setEasingCurve(QEasingCurve::InQuad);
    // No start value is set, so the fade begins at the current opacity, which is 1 after a
    // completed opening.
    fade->setEndValue(0.0);
    QPointer<LoginViewController> self(this);
    connect(fade, &QPropertyAnimation::finished, this, [self] {
        if (self) self->schoolTableAnimationEnded(QStringLiteral("dismiss"));
    });
    // The animation deletes itself when it stops, so no pointer to it is kept.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// The one place where a movement ends: it frees the row for taps again and records whether the
// list is open. A name other than "show" counts as closing.
void LoginViewController::schoolTableAnimationEnded(const QString& name)
{
    m_isTableViewAnimFinish = true;
    if (name == QLatin1String("show")) {
        m_isTableViewShow = true;
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_selectSchoolTableView->graphicsEffect())) {
            // The opacity is 0.1 before the first opening and 0 after a closing, so it has to be
            // restored before the table shows.
            effect->setOpacity(1.0);
        }
        m_selectSchoolTableView->show();
        m_selectSchoolTableView->raise();
    } else {
        m_isTableViewShow = false;
        m_selectSchoolTableView->hide();
    }
}

int LoginViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_schoolArray.size());
}

UITableViewCell* LoginViewController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<SelectSchoolCell>(SelectSchoolCell::kReuseIdentifier, indexPath);
    const Organization& school = m_schoolArray.at(indexPath.row);
    // A reused cell may still carry another school's data, so both the name and the icon are set
    // each time.
    cell->schoolNameLabel->setText(school.orgName);
    cell->schoolIconImageView->setImageWithURL(QUrl(school.orgIcon.value_or(QString())));
    return cell;
}

void LoginViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // The row is checked against the current list, because chooseSchool() needs a valid index.
    if (indexPath.row < 0 || indexPath.row >= m_schoolArray.size()) {
        return;
    }
    chooseSchool(indexPath.row);
    hideSchoolTable();
}

// The checks follow the order of the rows and stop at the first failure with one alert. The school
// is tested by range, which covers both -1 and an index beyond a list that has since become
// shorter.
void LoginViewController::login()
{
    const QString account = m_userIdTextField->text();
    const QString password = m_passwordTextField->text();
    if (m_schoolIndex < 0 || m_schoolIndex >= m_schoolArray.size()) {
        AlertUtil::alert(QStringLiteral("请选择学校"), this);
        return;
    }
    if (account.isEmpty()) {
        AlertUtil::alert(QStringLiteral("请输入学号或者邮箱"), this);
        return;
    }
    if (password.isEmpty()) {
        AlertUtil::alert(QStringLiteral("请输入密码"), this);
        return;
    }
    keyboardHide();
    // The run must exist before the service starts, since onSuccess() and onFail() end the spinner
    // through it.
    m_load.emplace(*this, "登录");
    const qint64 schoolId = m_schoolArray.at(m_schoolIndex).orgId;
    // Stored before the outcome is known, so the next login screen offers this input even if the
    // login fails.
    NSUserDefaultUtil::storeSchoolId(schoolId, account, password);
    NSUserDefaultUtil::removeOSKToken();
    LoginService::getInstance().login(account, password, schoolId, this);
}

void LoginViewController::onProgress(const QString&) {}

void LoginViewController::onSuccess()
{
    QPointer<LoginViewController> self(this);
    Dispatch::mainAsync([self] {
        if (!self) return;
        NSUserDefaultUtil::storeShouldHoldInLoginVCFlag(false);
        // This may run well after the block around it, once the notice is done, so the screen and
        // its navigation controller are tested again.
        auto push = [self] {
            if (!self || !self->navigationController()) return;
            if (UIViewController* tabs = ScreenRouter::current().make(ScreenRouter::Screen::MainTabBar)) {
                self->showViewController(tabs, true);
            }
        };
        if (self->m_load) {
            self->m_load->notice(QStringLiteral("登录验证成功"), push);
        } else {
            push();
        }
    });
}

// Code 405 asks whether to bind this device and 404 whether to replace the bound one. Any other
// code yields an empty question and shows the text it came with: code 500, for example, goes to
// the run's toast, or to an alert if there is no run.
void LoginViewController::onFail(qint64 code, const QString& desc)
{
    QPointer<LoginViewController> self(this);
    Dispatch::mainAsync([self, code, desc] {
        if (!self) return;
        const QString question = code == 405 ? kBindDeviceQuestion : code == 404 ? kChangeDeviceQuestion : QString();
        if (question.isEmpty()) {
            if (self->m_load) self->m_load->toast()(code, desc);
            else AlertUtil::alert(desc, self);
            return;
        }
        // The reply asks for the device: the overlay goes for the question.
        if (self->m_load) self->m_load->done([self, question] { self->askToBindDevice(question); })();
        else self->askToBindDevice(question);
    });
}

void LoginViewController::askToBindDevice(const QString& question)
{
    QPointer<LoginViewController> self(this);
    AlertUtil::alertWithCancel(question, this, [self] {
        if (self) self->bindDeviceAndLogin();
    });
}

// Binds this device to the current user and, once the server agrees, repeats the login with the
// input as it then stands in the fields.
void LoginViewController::bindDeviceAndLogin()
{
    if (m_schoolIndex < 0 || m_schoolIndex >= m_schoolArray.size()) {
        return;
    }
    // A new run of the log-in: its spinner stays from the binding through the log-in again.
    m_load.emplace(*this, "登录");
    // A copy keeps the callbacks tied to this run even if m_load is given a new one before the
    // reply.
    const ScreenLoad load = *m_load;
    DeviceInfo device = DeviceInfoUtil::getCurDeviceInfo();
    device.userId = WholeUserInfoService::getInstance().curUserId();
    QPointer<LoginViewController> self(this);
    CommonHttpTool::bindDevice(
        device,
        [self, load] {
            // A reply to a run that is no longer live starts no login.
            if (!self || !load.isLive()) return;
            // The school is checked a second time because the list or the choice may have changed
            // during the request.
            if (self->m_schoolIndex < 0 || self->m_schoolIndex >= self->m_schoolArray.size()) return;
            LoginService::getInstance().login(self->m_userIdTextField->text(), self->m_passwordTextField->text(),
                                              self->m_schoolArray.at(self->m_schoolIndex).orgId, self);
        },
        load.toast());
}

void LoginViewController::gotoFindPwdController()
{
    // The recovery screen gets a navigation controller of its own because the bar of this one
    // stays hidden, and its back button dismisses that controller as a whole.
    auto* nav = new UINavigationController(new FindPasswordController());
    NavigationBarStyle::apply(nav);
    nav->setTitle(QStringLiteral("忘记密码"));
    presentViewController(nav, true);
}

// Taking the focus from the edited field also triggers its end-of-editing handler, which moves the
// view back.
void LoginViewController::keyboardHide()
{
    for (UITextField* field : {m_userIdTextField, m_passwordTextField}) {
        if (field && field->hasFocus()) {
            field->resignFirstResponder();
        }
    }
}

void LoginViewController::keyboardWillShow(int keyboardHeight)
{
    m_keyBoardHeight = keyboardHeight;
    if (!m_curTextField || !isViewLoaded()) {
        return;
    }
    QWidget* top = view()->window();
    const int fieldTop = m_curTextField->mapTo(top, QPoint(0, 0)).y();
    // Asks how far the field's upper 32 points reach below the keyboard's top edge. With a view
    // 667 high, a keyboard of 258 and a field at 420, that is 420 + 32 - 409 = 43, so the view
    // moves up by 43. A repeated report then finds the field at 377 and an overlap of 0, and the
    // view stays where it is.
    const int overlap = int(fieldTop + 32 - (view()->height() - m_keyBoardHeight));
    if (overlap >= 1) {
        view()->move(0, -overlap);
    }
}

// Undoes the shift made by keyboardWillShow(); a view already at the origin isn't touched, so it
// may be called at any end of editing.
void LoginViewController::moveViewBack()
{
    if (isViewLoaded() && view()->pos() != QPoint(0, 0)) {
        view()->move(0, 0);
    }
}

#include "moc_LoginViewController.cpp"
