// The demo school's campus notices of the calendar (see SchoolNotices.h).
#include "devserver/SchoolNotices.h"

#include "devserver/DemoAccounts.h"
#include "devserver/SchoolNews.h"

#include <algorithm>
#include <optional>

namespace SchoolNotices {

namespace {
using SchoolNews::From;
using SchoolNews::Moment;

// Who published a notice: a staff member of ours, for the notices of the academy (the staff
// record names the academy), or an office of the school, for the school's notices.
struct Publisher {
    // noticeOf copies staffId and office separately and does not compare them, so each constant
    // below sets exactly one: a record id with a null office, or 0 with a name. A constant with
    // both would give a notice that names two publishers.
    qint64 staffId;       // 0: an office
    const char* office;   // the office's name; null for a staff member
};
// The record ids are taken from DemoAccounts rather than written out again, so a change of a staff
// record there carries over to its notices.
constexpr Publisher kTeacher{DemoAccounts::kTeacherRecordId, nullptr};
constexpr Publisher kCounselor{DemoAccounts::kCounselorRecordId, nullptr};
// The office names are decoded with QString::fromUtf8 in noticeOf, so these literals have to stay
// UTF-8.
constexpr Publisher kPresidentsOffice{0, "校长办公室"};
constexpr Publisher kAcademicAffairs{0, "教务处"};
constexpr Publisher kStudentAffairs{0, "学生工作处"};
constexpr Publisher kLogistics{0, "后勤保障处"};
constexpr Publisher kYouthLeague{0, "校团委"};
constexpr Publisher kLibrary{0, "图书馆"};
constexpr Publisher kSecurity{0, "保卫处"};
constexpr Publisher kHospital{0, "校医院"};
constexpr Publisher kPhysicalEducation{0, "体育部"};
constexpr Publisher kArmedForces{0, "武装部"};
constexpr Publisher kInformationCentre{0, "信息中心"};
constexpr Publisher kPublicity{0, "党委宣传部"};

// A row takes one of two shapes. With an articleId, `when` is {} and title and text are null,
// because noticeOf takes all three from the article; with articleId 0 the row must bring its own
// moment, title and text. The rows are filled by position, so a change of the field order here
// means changing each row of the table.
struct Entry {
    // Passed on unchanged as the notice's id. The ids do not follow the dates: 5039, twelve days
    // into the autumn term, stands after 5038 of 4 December, and current() puts them in order by
    // date.
    qint64 noticeId;
    Publisher publisher;
    // By the numbering in SchoolNews.h, 2003 is the third event of column 2, so moving events
    // within a column there makes a row here tell another article.
    qint64 articleId;       // the news article that tells it (its title, text and date); 0: its own
    // {From::Date, 3, 5, 15, 0} is 5 March at 15:00, and {From::Autumn, -14, 0, 10, 0} is 10:00
    // two weeks before the autumn term begins; rows counted from a term leave b at 0.
    Moment when;            // its own moment
    const char* title;      // its own title and text, dated as the news' are ({year}, {grade}, ...)
    // A line break separates paragraphs, the same form noticeOf gives to an article's text when it
    // joins the paragraphs.
    const char* text;
    // Can only shorten a notice's time on the board, since the term check in noticeOf applies as
    // well. For example, an article dated 10 December with 31 days here is listed until 10
    // January, at the hour it was published.
    int lastsDays;          // how long it stays listed after its moment; 0: while its term is shown
};

// At 2026-12-14 the notices 5001 to 5023 are those of the spring term before, 5024 to 5045 those
// of the autumn term; the others are of the winter days or announce holidays already past.
const Entry kEntries[] = {
    // ---- the spring term
    {5001, kAcademicAffairs, 0, {From::Spring, 2, 0, 10, 0}, "关于春季学期补考安排的通知",
     "上学期课程补考安排在开学第一周内进行，考试时间和地点已在教务系统公布。\n请需参加补考的同学携带学生证按时到场。", 0},
    {5002, kCounselor, 0, {From::Spring, 10, 0, 9, 0}, "关于开展春季学期学生证注册工作的通知",
     "本学期学生证注册工作在开学第二周进行，请各班学习委员收齐学生证后交到学院办公室。\n注册完成后，学生证将在三个工作日内发回。", 0},
    {5003, kYouthLeague, 0, {From::Date, 3, 5, 15, 0}, "关于组织学雷锋志愿服务活动的通知",
     "3月5日学雷锋纪念日，校团委组织志愿者到社区和车站开展志愿服务。\n有意参加的同学请向班长报名。", 0},
    {5004, kTeacher, 0, {From::Date, 3, 10, 10, 0}, "关于{year}年大学生创新创业训练计划项目申报的通知",
     "{year}年大学生创新创业训练计划项目申报开始，申报截止时间为3月17日，立项名单将于3月下旬公布。\n请项目负责人通过学院创新创业办公室提交申报书。", 0},
    {5005, kLogistics, 0, {From::Date, 3, 16, 11, 0}, "关于调整学生公寓热水供应时间的通知",
     "自3月20日起，学生公寓热水供应时间调整为每日6:00至23:30。\n如遇热水故障，请拨打后勤报修电话。", 0},
    {5006, kAcademicAffairs, 0, {From::Date, 3, 25, 14, 30}, "关于{year}年上半年全国大学英语四六级考试报名的通知",
     "{year}年上半年全国大学英语四六级考试报名已开始，考试将于6月中旬举行。\n请同学们在报名网站完成报名和缴费，逾期不予补报。", 0},
    {5007, kPhysicalEducation, 0, {From::Date, 4, 8, 10, 0}, "关于{year}年学生体质健康测试的通知",
     "本学期学生体质健康测试将于4月中旬在东区田径场进行，项目包括身高体重、肺活量、50米跑和立定跳远等。\n请按学院安排的时间参加，穿运动服和运动鞋。", 0},
    {5008, kCounselor, 0, {From::Date, 4, 15, 16, 0}, "关于评选{year}年度优秀共青团员和优秀团干部的通知",
     "请各团支部于4月24日前推荐优秀共青团员和优秀团干部候选人，材料交至学院团委。\n表彰大会将在五四青年节举行。", 0},
    {5009, kStudentAffairs, 0, {From::Date, 5, 8, 10, 0}, "关于开展心理健康教育月活动的通知",
     "五月是心理健康教育月，心理健康教育中心将举办专题讲座、团体辅导和心理情景剧展演。\n活动安排见学院公告栏，欢迎同学们参加。", 0},
    {5010, kAcademicAffairs, 0, {From::Date, 5, 12, 14, 0}, "关于{year}届本科毕业设计答辩安排的通知",
     "{year}届本科毕业设计（论文）答辩将于5月下旬进行，具体时间和地点由各学院安排。\n请毕业生于5月20日前将论文终稿和查重报告提交指导教师。", 0},
    {5011, kCounselor, 0, {From::Date, 5, 18, 10, 0}, "关于召开诚信教育主题班会的通知",
     "请各班在5月底前以“诚信校园行”为主题召开班会，学生资助工作人员将到班宣讲。\n班会记录请交至学院学生工作办公室。", 0},
    {5012, kYouthLeague, 0, {From::Date, 5, 26, 9, 0}, "关于{year}年暑期社会实践团队申报的通知",
     "{year}年大学生暑期社会实践团队申报开始，每队5至10人，须有一名指导教师，出征仪式在7月中旬举行。\n请于6月10日前将申报表交至校团委。", 0},
    {5013, kStudentAffairs, 0, {From::Date, 6, 1, 10, 0}, "关于{year}届毕业生办理离校手续的通知",
     "毕业典礼暨学位授予仪式定于6月20日在体育馆举行，离校手续于典礼后办理。\n请毕业生在离校系统中完成图书归还、宿舍退宿和费用结清。", 0},
    {5014, kAcademicAffairs, 2009, {}, nullptr, nullptr, 0},   // the spring term's exams
    {5015, kAcademicAffairs, 0, {From::Date, 6, 12, 15, 0}, "关于{year}年上半年四六级考试考场安排的通知",
     "{year}年上半年全国大学英语四六级考试的考场安排已可在教务系统查询。\n请考生携带准考证、身份证和学生证，提前30分钟到达考场。", 0},
    {5016, kStudentAffairs, 0, {From::Date, 6, 18, 10, 0}, "关于做好暑假离校安全教育的通知",
     "各班须在离校前召开安全教育主题班会，内容包括防溺水、防诈骗和交通安全。\n请辅导员逐一核实学生的暑期去向。", 0},
    {5017, kLogistics, 0, {From::Date, 6, 25, 16, 0}, "关于{year}年暑假留校住宿登记的通知",
     "暑假需留校的同学请于7月3日前到学生公寓管理中心登记，留校期间统一安排在学生公寓3栋住宿。\n留校期间请遵守宿舍管理规定，注意用电安全。", 0},
    {5018, kLibrary, 0, {From::Date, 7, 15, 10, 0}, "关于暑假期间图书馆开放安排的通知",
     "暑假期间图书馆二楼阅览室开放，开放时间为每日9:00至17:00，其余楼层暂停开放。\n暑假前借出的图书，还书日期顺延至秋季学期开学后两周。", 0},
    {5019, kYouthLeague, 0, {From::Date, 8, 10, 10, 0}, "关于招募{year}级迎新志愿者的通知",
     "{year}级新生将于9月1日至3日报到，学校招募迎新志愿者，负责报到点引导和火车站、汉口站接站。\n有意参加的同学请于8月25日前向辅导员报名。", 0},
    {5020, kAcademicAffairs, 0, {From::Autumn, -14, 0, 10, 0}, "关于秋季学期老生返校的通知",
     "秋季学期老生于开学前一天返校，开学第一天正式上课。\n返校后请及时在“上课签到”中查看本学期课表。", 0},
    {5021, kStudentAffairs, 0, {From::Autumn, -5, 0, 10, 0}, "关于{grade}级新生入学教育安排的通知",
     "{grade}级新生入学教育在报到后进行，内容包括校史校情、安全教育和学业规划讲座。\n请新生按学院通知的时间和地点参加。", 0},
    {5022, kAcademicAffairs, 0, {From::Autumn, -3, 0, 16, 0}, "关于秋季学期选课补退选的通知",
     "秋季学期选课补退选在开学第一周进行，请同学们登录教务系统办理。\n补退选结束后课表不再调整。", 0},
    {5023, kArmedForces, 0, {From::Autumn, -1, 0, 9, 0}, "关于{grade}级新生军训安排的通知",
     "{grade}级新生军训为期两周，动员大会在开学第二周的周二下午于东区田径场举行。\n军训期间请穿着统一发放的军训服装，身体不适的同学可凭校医院证明申请缓训。", 0},

    // ---- the autumn term
    {5024, kStudentAffairs, 0, {From::Autumn, 3, 0, 10, 0}, "关于开展家庭经济困难学生认定工作的通知",
     "家庭经济困难学生认定工作即日开始，请申请的同学于开学第三周周五前向辅导员提交认定申请表。\n认定结果将在学院公示五个工作日。", 0},
    {5025, kAcademicAffairs, 0, {From::Autumn, 9, 0, 15, 0}, "关于{year}年下半年全国大学英语四六级考试报名的通知",
     "{year}年下半年全国大学英语四六级考试报名开始，考试将于12月中旬举行。\n报名截止时间为9月底，请在报名网站完成报名和缴费。", 0},
    {5026, kTeacher, 0, {From::Autumn, 16, 0, 10, 0}, "关于推荐优秀应届本科毕业生免试攻读研究生的通知",
     "本年度推荐免试攻读研究生工作开始，符合条件的应届本科毕业生请于9月底前提交申请材料。\n学院将根据学业成绩和综合表现确定推荐名单并公示。", 0},
    {5027, kCounselor, 0, {From::Autumn, 31, 0, 10, 0}, "关于计算机学院第十二届程序设计竞赛报名的通知",
     "计算机学院第十二届程序设计竞赛将于两周后在信息楼机房举行，采用ACM赛制，三人一队。\n请参赛队伍于比赛前一周通过学院网站报名。", 0},
    {5028, kSecurity, 0, {From::Date, 10, 10, 14, 0}, "关于开展学生公寓消防疏散演练的通知",
     "学校将于10月中旬在各学生公寓开展消防疏散演练，演练时警铃鸣响，请同学们按指示有序撤离。\n演练结束后，保卫处将现场讲解灭火器的使用方法。", 0},
    {5029, kYouthLeague, 0, {From::Autumn, 40, 0, 10, 0}, "关于招募{grade}年校运动会志愿者的通知",
     "{grade}年校运动会将于11月上旬在东区田径场举行，现招募赛事志愿者五十名，负责检录、引导和计分。\n有意参加的同学请于运动会报名截止前向辅导员报名。", 0},
    {5030, kTeacher, 0, {From::Date, 10, 28, 10, 0}, "关于开展学生宿舍卫生检查的通知",
     "学院将于下周对各学生宿舍开展卫生检查，检查结果纳入文明寝室评比。\n请各寝室保持室内整洁，物品摆放有序。", 0},
    {5031, kAcademicAffairs, 0, {From::Autumn, 55, 0, 16, 0}, "关于{grade}年校运动会期间停课安排的通知",
     "{grade}年校运动会为期三天，运动会期间全校停课，停课期间的课程由任课教师另行安排补课。\n请各学院组织学生到东区田径场观赛。", 0},
    {5032, kInformationCentre, 0, {From::Date, 11, 12, 14, 0}, "关于开展网络安全宣传周活动的通知",
     "网络安全宣传周期间，信息中心将在图书馆一楼举办防范电信诈骗展览和讲座。\n请同学们提高警惕，不向陌生人透露验证码和银行卡信息。", 0},
    {5033, kStudentAffairs, 0, {From::Autumn, 70, 0, 10, 0}, "关于{year}年度国家奖学金申请工作的通知",
     "{year}年度国家奖学金申请开始，申请者须学习成绩优异、综合表现突出。\n请于两周内将申请表交至学院，学校评审完成后将公示结果。", 0},
    {5034, kStudentAffairs, 2002, {}, nullptr, nullptr, 0},   // the medical insurance
    {5035, kStudentAffairs, 0, {From::Autumn, 75, 0, 10, 0}, "关于开展学生公寓冬季安全检查的通知",
     "学生工作处将联合保卫处于下周对各学生公寓开展冬季安全检查，重点排查违规电器和消防隐患。\n请同学们提前自查，清理宿舍内的违规电器。", 0},
    {5036, kAcademicAffairs, 0, {From::Date, 12, 1, 10, 0}, "关于打印{year}年下半年四六级考试准考证的通知",
     "{year}年下半年全国大学英语四六级考试准考证打印已开放，请考生登录报名网站自行打印。\n考场安排以准考证为准，考试当天请携带身份证和学生证。", 0},
    {5037, kCounselor, 0, {From::Date, 12, 2, 15, 0}, "关于开展期末考试诚信教育的通知",
     "期末考试临近，各班须在考前召开诚信应考主题班会，学生签署诚信应考承诺书。\n考试违纪作弊将按学校规定严肃处理。", 0},
    {5038, kLibrary, 0, {From::Date, 12, 4, 10, 0}, "关于期末复习期间图书馆延长开放时间的通知",
     "期末复习期间，图书馆自12月7日起延长开放时间至晚上十一点，直至期末考试结束。\n请同学们爱护馆内设施，保持安静。", 0},
    {5039, kStudentAffairs, 0, {From::Autumn, 12, 0, 10, 0}, "关于{grade}级新生心理健康普查的通知",
     "{grade}级新生心理健康普查在开学第三周进行，采用线上问卷方式，约需三十分钟。\n普查结果严格保密，仅用于心理健康教育和咨询服务。", 0},
    {5040, kAcademicAffairs, 0, {From::Date, 10, 26, 14, 0}, "关于选拔学生参加省大学生数学竞赛的通知",
     "省大学生数学竞赛将于11月下旬举行，学校将组织校内选拔赛。\n有意参加的同学请于本周五前到数学与统计学院报名。", 0},
    {5041, kHospital, 0, {From::Date, 11, 24, 10, 0}, "关于做好冬季流感预防工作的通知",
     "近期气温下降，流感进入高发期，请同学们注意保暖，勤洗手、常通风。\n如有发热等症状，请及时到校医院就诊并向辅导员报告。", 0},
    {5042, kPublicity, 0, {From::Date, 12, 3, 10, 0}, "关于开展国家宪法日主题活动的通知",
     "12月4日国家宪法日当天，学校将在中心广场举办宪法知识展览和有奖问答。\n欢迎师生积极参加。", 0},
    {5043, kAcademicAffairs, 2003, {}, nullptr, nullptr, 0},   // the autumn term's exams
    {5044, kTeacher, 0, {From::Autumn, 93, 0, 14, 30}, "关于高等数学期末答疑安排的通知",
     "期末考试前，高等数学课程安排两次集中答疑，时间和教室将在课上通知。\n请同学们提前整理复习中遇到的问题，答疑时带好教材和笔记。", 0},
    {5045, kPresidentsOffice, 2004, {}, nullptr, nullptr, 31},   // New Year's Day, until the first days of January

    // ---- holidays, listed until some days after them
    {5046, kPresidentsOffice, 2001, {}, nullptr, nullptr, 21},   // the National Day
    {5047, kPresidentsOffice, 2007, {}, nullptr, nullptr, 14},   // 清明
    {5048, kPresidentsOffice, 2008, {}, nullptr, nullptr, 21},   // Labour Day
    {5049, kPresidentsOffice, 2010, {}, nullptr, nullptr, 63},   // the summer holidays, until the autumn term
    {5050, kPresidentsOffice, 2005, {}, nullptr, nullptr, 38},   // the winter holidays, until the spring term

    // ---- the winter days
    {5051, kAcademicAffairs, 2006, {}, nullptr, nullptr, 0},    // the spring term's arrival
    {5052, kStudentAffairs, 0, {From::Date, 12, 18, 10, 0}, "关于做好寒假离校登记工作的通知",
     "寒假离校前，请同学们在学工系统填写离校登记，写明离校时间、去向和联系方式。\n离校登记须在期末考试结束前完成。", 0},
    {5053, kAcademicAffairs, 0, {From::Date, 12, 22, 15, 0}, "关于期末考试期间开放通宵自习室的通知",
     "期末考试期间，教学楼的部分教室作为通宵自习室开放，开放教室名单见教务处网站。\n请同学们自觉遵守自习室秩序，离开时带走个人物品。", 0},
    {5054, kAcademicAffairs, 0, {From::Date, 1, 14, 10, 0}, "关于查询秋季学期课程成绩的通知",
     "本学期课程成绩将于期末考试结束后陆续发布，请同学们登录教务系统查询。\n对成绩有疑问的，可在开学后两周内申请复核。", 0},
    {5055, kCounselor, 0, {From::Spring, -3, 0, 10, 0}, "关于春季学期返校途中安全的提醒",
     "返校途中请注意交通安全，妥善保管随身财物，不乘坐无证营运车辆。\n返校后请及时向辅导员报到。", 0},
};

// Works out one row as of `now`: finds its latest date, fills in the text for that date, then
// decides whether it is still listed. Nothing is kept between calls, so the same row gives next
// year's notice once the clock gets there. An empty result means the row is not on the board now,
// which is an ordinary case and not an error.
std::optional<Notice> noticeOf(const Entry& e, const QDateTime& now)
{
    Notice n;
    n.noticeId = e.noticeId;
    n.staffId = e.publisher.staffId;
    // For a staff member the office stays an empty string, which with a nonzero staffId marks the
    // notice as the academy's.
    if (e.publisher.office) n.office = QString::fromUtf8(e.publisher.office);
    if (e.articleId != 0) {
        // The article is looked up with the same `now` as the rest of the board, so the notice has
        // the title, text and moment the news shows at that time.
        const auto a = SchoolNews::article(e.articleId, now);
        // An articleId the calendar lacks also ends here: the notice is left out without any
        // message, so a mistyped id shows only as a missing notice.
        if (!a) return std::nullopt;
        n.title = a->title;
        n.content = a->paragraphs.join(QLatin1Char('\n'));
        n.published = a->published;
    } else {
        // This may well be last year's date. On 2026-12-14 the row for 18 December gives
        // 2025-12-18, and the term check below then drops it, so a coming notice does not appear
        // early.
        n.published = SchoolNews::lastDate(e.when, now);
        // Has to come before the texts are filled in, because their years are taken from this
        // date.
        if (!n.published.isValid()) return std::nullopt;
        // Dated by the day of publication and not by the clock: the notice of 1 December 2026
        // still says 2026 when it is read in January 2027.
        n.title = SchoolNews::dated(QString::fromUtf8(e.title), n.published.date());
        n.content = SchoolNews::dated(QString::fromUtf8(e.text), n.published.date());
    }
    // Compares days without the hour, so a notice from the very first day of the previous term is
    // kept. Once the spring term has begun, that day is the autumn term's first: the rows at -14
    // to -1 days from it drop out, while the one at 3 days stays.
    if (n.published.date() < SchoolNews::shownSince(now.date())) return std::nullopt;
    // The end is exclusive and falls at the hour of publication: with 14 days, a notice published
    // on the 1st at 10:00 is still listed on the 15th at 9:59 and gone at 10:00. The test for 0
    // comes first, as without it a row with no limit would end the moment it is published.
    if (e.lastsDays > 0 && now >= n.published.addDays(e.lastsDays)) return std::nullopt;
    return n;
}
} // namespace

// Goes through the whole table on each call and caches nothing, so the list is right even after
// the clock is set back.
QList<Notice> current(const QDateTime& now)
{
    QList<Notice> out;
    for (const Entry& e : kEntries) {
        if (auto n = noticeOf(e, now)) out.append(*n);
    }
    // Notices with the same moment keep their order in the table, so the list does not change
    // between calls. The comparison must stay a strict `>`, since the sort does not allow one that
    // holds for equal items.
    std::stable_sort(out.begin(), out.end(), [](const Notice& x, const Notice& y) { return x.published > y.published; });
    return out;
}

} // namespace SchoolNotices
