// The demo school's calendar of news and banners (see SchoolNews.h) and their routes.
#include "devserver/SchoolNews.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace SchoolNews {

namespace {
const QString kNewsPrefix = QStringLiteral("velmora-webapp/app/service/schoolNewsService/");
const QString kBannerList = QStringLiteral("velmora-webapp/app/service/sysBannerService/getSysBannerList");
// Shared by the article list's crtTime and the line under an article's heading, so both show the
// same moment alike. HH is the 24-hour clock: the concert of 30 December reads 21:30:00.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// A larger pageSize is refused with code 500 rather than cut down to this value; 100 itself is
// accepted.
constexpr qint64 kMaxNewsPageSize = 100;
// An event's date is its last one not after the clock and within this many days: a yearly event
// has one date in it (the terms' first days lie 364 or 371 days apart).
constexpr qint64 kYearDays = 360;
// banners() fills up to this number with banners whose days are over. It is no upper limit: more
// current banners than this are all returned, and with too few candidates the list stays shorter.
constexpr int kLeastBanners = 3;

// One yearly event, from which articleOf makes the article of its latest date. The table fills
// these fields by position, so a changed order here must be carried through every entry. For a
// term event b is not read and stands as 0. bannerDays matters only where banner is set, and its
// end is exclusive: 7 days from 20 April 9:00 are over at 27 April 9:00.
struct Event {
    qint64 columnsId;
    From from;
    int a;          // Date: the month; a term: days from its first day
    int b;          // Date: the day
    int hour;
    int minute;
    const char* title;
    const char* text;       // paragraphs separated by '\n'
    const char* banner;     // the banner picture; nullptr: none
    int bannerDays;         // how long the banner shows from the article's moment
    bool bound;             // shown only within its days, never to fill in
};

// Titles and texts name years as of the event's date: {year} its year, {next} the year after,
// {grade} the year of the school year's autumn (the new students' grade), {term} the term.
const Event kEvents[] = {
    // ---- 学校要闻
    {1, From::Autumn, -12, 0, 9, 0, "欢迎{grade}级新同学",
     "金秋九月，学校迎来{grade}级本科新生。新生报到时间为9月1日至3日，各学院在体育馆设立迎新服务点，志愿者在火车站和汉口站设有接站点。\n"
     "报到指南、宿舍分配和校园导航可在“新生须知”中查看，祝同学们开启精彩的大学生活。",
     "welcome-2026", 33, true},
    {1, From::Autumn, -1, 0, 15, 0, "我校召开秋季学期工作部署会",
     "开学前一天，学校召开秋季学期工作部署会，校领导和各部门负责人出席。\n"
     "会议对新生入学教育、教学运行、校园安全和学生资助等重点工作作出部署，要求以良好状态迎接新学期。",
     nullptr, 0, false},
    {1, From::Autumn, 5, 0, 10, 0, "新生开学典礼隆重举行",
     "{grade}级新生开学典礼在体育馆隆重举行，五千余名新生和教师代表参加。\n"
     "校长在讲话中勉励新同学珍惜时光、脚踏实地，新生代表和教师代表分别发言。",
     nullptr, 0, false},
    {1, From::Autumn, 8, 0, 16, 0, "{grade}级新生军训动员大会召开",
     "{grade}级新生军训动员大会在东区田径场召开，承训部队官兵和全体新生参加。\n"
     "本次军训为期两周，内容包括队列训练、内务整理和国防教育讲座。",
     nullptr, 0, false},
    {1, From::Date, 9, 10, 10, 30, "我校举行{year}年教师节表彰大会",
     "学校在学术交流中心举行教师节表彰大会，表彰一批优秀教师和教学团队。\n"
     "从教三十年的教师代表获颁荣誉证书，青年教师代表发言表示将潜心育人。",
     nullptr, 0, false},
    {1, From::Autumn, 18, 0, 17, 0, "{grade}级新生军训汇报表演圆满结束",
     "历时两周的新生军训落下帷幕，汇报表演在东区田径场举行。\n"
     "各方阵依次接受检阅，军体拳、擒敌拳表演赢得阵阵掌声，学校表彰了优秀学员和先进连队。",
     nullptr, 0, false},
    {1, From::Autumn, 38, 0, 9, 30, "{grade}年校运动会报名启动",
     "{grade}年校运动会报名今日启动，报名为期两周，运动会将于11月上旬在东区田径场举行。\n"
     "比赛设田径、趣味项目和教工项目，请各学院组织学生通过辅导员报名。",
     "sports-meeting", 14, true},
    {1, From::Autumn, 45, 0, 14, 0, "计算机学院举办程序设计竞赛",
     "计算机学院第十二届程序设计竞赛在信息楼机房举行，来自各学院的一百二十支队伍参赛。\n"
     "竞赛采用ACM赛制，历时五小时，获奖队伍将代表学校参加省级赛事。",
     nullptr, 0, false},
    {1, From::Autumn, 52, 0, 11, 0, "我校学子在全国大学生数学建模竞赛中获奖",
     "全国大学生数学建模竞赛结果揭晓，我校学生团队获得国家二等奖两项、省级一等奖五项。\n"
     "数学与统计学院组织了为期两个月的集训，指导教师团队全程陪伴备赛。",
     nullptr, 0, false},
    {1, From::Autumn, 59, 0, 8, 30, "{grade}年校运动会开幕",
     "{grade}年校运动会在东区田径场开幕，三十个代表队、两千余名运动员参加开幕式。\n"
     "本届运动会为期三天，共设四十二个比赛项目。",
     "sports-meeting", 3, false},
    {1, From::Autumn, 61, 0, 18, 0, "{grade}年校运动会圆满闭幕",
     "经过三天的激烈角逐，{grade}年校运动会圆满闭幕，共有三人次打破校纪录。\n"
     "计算机科学与技术学院获得团体总分第一名，机械工程学院获体育道德风尚奖。",
     nullptr, 0, false},
    {1, From::Autumn, 67, 0, 10, 0, "期中教学检查顺利完成",
     "为期一周的期中教学检查顺利完成，校院两级督导共听课三百余节。\n"
     "检查组召开学生座谈会收集意见，各学院将根据反馈改进教学。",
     nullptr, 0, false},
    {1, From::Autumn, 71, 0, 15, 30, "秋季校园招聘会吸引百余家企业",
     "秋季校园招聘会在体育馆举行，一百二十余家企业提供岗位三千余个。\n"
     "招聘会覆盖软件、制造、金融等行业，当天共有四千余名毕业生到场求职。",
     nullptr, 0, false},
    {1, From::Autumn, 79, 0, 11, 0, "学生工作处开展宿舍安全检查",
     "学生工作处联合保卫处对各学生公寓开展冬季安全检查，重点排查违规电器和消防隐患。\n"
     "检查共发现问题二十余处，均已现场整改，请同学们自觉遵守宿舍用电规定。",
     nullptr, 0, false},
    {1, From::Autumn, 86, 0, 16, 30, "我校启动冬季阳光长跑活动",
     "冬季阳光长跑活动今日启动，活动持续至学期末，参与学生可通过校园跑步程序记录里程。\n"
     "完成规定里程的同学可获得体育课外活动学分。",
     // Its banner gives way before the reading week's (Autumn 100): December's banners are the
     // New Year's holiday, the exams and the reading week, three and no fourth.
     "campus-life", 10, false},
    {1, From::Autumn, 93, 0, 14, 30, "{year}年度国家奖学金评审工作完成",
     "{year}年度国家奖学金评审工作完成，经学院推荐和学校评审，六十名学生拟获国家奖学金。\n"
     "评审结果已在各学院公示，公示期为五个工作日。",
     nullptr, 0, false},
    {1, From::Autumn, 100, 0, 9, 0, "图书馆冬季读书周开幕",
     "图书馆冬季读书周今日开幕，活动为期一周，包括好书推荐、读书分享会和古籍展览。\n"
     "读书周期间，每位读者的借阅册数上限由十册提高到十五册。",
     "library-week", 7, false},
    {1, From::Date, 1, 12, 10, 0, "期末考试平稳有序进行",
     "本学期期末考试自1月5日开始，各考场秩序良好，考风考纪严明。\n"
     "学校领导深入考场巡视，并看望了监考教师和考务工作人员。",
     nullptr, 0, false},
    {1, From::Date, 1, 20, 16, 0, "寒假学生离校工作有序开展",
     "随着期末考试结束，学生陆续离校。各学院逐一核实学生离校去向，学生公寓开展离校安全检查。\n"
     "学校提醒同学们假期注意出行安全，按时返校。",
     nullptr, 0, false},
    {1, From::Spring, -1, 0, 15, 0, "我校召开春季学期工作部署会",
     "春季学期开学前一天，学校召开工作部署会，总结上学期工作并部署新学期任务。\n"
     "会议强调要做好开学返校、教学运行和毕业生就业等工作。",
     nullptr, 0, false},
    {1, From::Spring, 3, 0, 10, 0, "春季学期开学教学秩序良好",
     "春季学期开学第一周，校领导带队检查教学秩序，各教学楼课堂到课率高。\n"
     "教务处通报，本学期共开设课程一千二百余门。",
     nullptr, 0, false},
    {1, From::Date, 3, 12, 9, 30, "我校师生参加义务植树活动",
     "植树节当天，三百余名师生在南湖校区参加义务植树活动，共栽下桂花、香樟树苗六百余株。\n"
     "活动由校团委和后勤保障处共同组织。",
     nullptr, 0, false},
    {1, From::Spring, 38, 0, 14, 0, "{year}年春季双选会成功举办",
     "{year}年春季毕业生双选会在体育馆举办，参会单位一百五十家，提供岗位四千余个。\n"
     "学校同步开通网上双选平台，方便未能到场的毕业生投递简历。",
     nullptr, 0, false},
    {1, From::Date, 4, 20, 9, 0, "图书馆春季读书周开幕",
     "迎接世界读书日，图书馆春季读书周今日开幕，推出经典诵读、作家讲座和二手书交换活动。\n"
     "读书周期间图书馆延长开放时间至晚上十一点。",
     "library-week", 7, false},
    {1, From::Spring, 66, 0, 10, 0, "春季学期期中教学检查全面展开",
     "春季学期期中教学检查全面展开，校院两级督导将深入课堂听课并检查教学资料。\n"
     "检查期间将召开师生座谈会，听取对课程教学的意见。",
     nullptr, 0, false},
    {1, From::Date, 5, 4, 10, 0, "五四青年节表彰大会隆重举行",
     "学校举行五四青年节表彰大会，表彰优秀共青团员、优秀团干部和五四红旗团支部。\n"
     "获奖代表分享了参与志愿服务和科技创新的经历。",
     nullptr, 0, false},
    {1, From::Date, 6, 10, 15, 0, "{year}届毕业生就业工作推进会召开",
     "学校召开{year}届毕业生就业工作推进会，通报各学院就业进展，部署下一阶段工作。\n"
     "会议要求各学院对未就业毕业生逐一帮扶，做好离校前后的就业服务。",
     nullptr, 0, false},
    {1, From::Date, 6, 20, 10, 0, "{year}届毕业典礼暨学位授予仪式举行",
     "{year}届本科生毕业典礼暨学位授予仪式在体育馆举行，校长为毕业生一一拨穗。\n"
     "校长寄语毕业生，走出校门后依然保持好奇心与责任感。",
     "graduation", 10, false},
    {1, From::Date, 7, 10, 9, 0, "{year}年暑期社会实践团队出征",
     "{year}年大学生暑期社会实践出征仪式举行，八十支团队将赴乡村、社区和企业开展实践。\n"
     "实践主题涵盖乡村振兴、支教助学和科技服务。",
     nullptr, 0, false},
    {1, From::Date, 8, 5, 16, 0, "{year}年本科招生录取工作顺利完成",
     "{year}年本科招生录取工作顺利完成，学校在全国二十八个省份录取新生五千余名。\n"
     "录取通知书已陆续寄出，新生可在学校招生网查询录取结果。",
     nullptr, 0, false},

    // ---- 通知公告
    {2, From::Date, 9, 24, 11, 0, "关于{year}年国庆节放假安排的通知",
     "根据国家规定，国庆节放假时间为10月1日至7日，10月8日起正常上课。\n"
     "离校同学请向辅导员报备去向，假期注意出行安全。",
     "holiday", 14, true},
    {2, From::Date, 11, 20, 10, 0, "关于做好{next}年度学生医保缴费工作的通知",
     "{next}年度城乡居民医疗保险缴费工作已开始，缴费截止时间为12月20日。\n"
     "请各班班长统计缴费情况，未参保的同学请及时办理。",
     nullptr, 0, false},
    {2, From::Date, 12, 8, 10, 0, "关于{term}期末考试安排的通知",
     "本学期期末考试将于1月5日开始，为期两周，请同学们登录教务系统查询考场安排。\n"
     "考试期间请携带学生证和身份证，严禁携带手机进入考场。",
     "exams", 39, true},
    {2, From::Date, 12, 10, 16, 30, "关于{next}年元旦放假安排的通知",
     "根据学校校历安排，元旦放假时间为12月31日至1月2日，共3天。\n"
     "请各位同学注意假期安全，离校前关好门窗、切断电源。",
     "new-year", 24, true},
    {2, From::Date, 1, 8, 15, 0, "关于{year}年寒假放假安排的通知",
     "本学期期末考试结束后开始放寒假，春季学期开学时间以校历为准。\n"
     "寒假期间图书馆一楼自习室照常开放，开放时间为每日8:30至17:00。",
     "holiday", 38, true},
    {2, From::Spring, -7, 0, 9, 0, "关于春季学期开学报到的通知",
     "春季学期学生于开学前两天返校报到，开学第一天正式上课。\n"
     "请同学们返校后及时在“上课签到”中查看课表，按时上课。",
     "spring-term", 14, true},
    {2, From::Date, 4, 1, 11, 0, "关于{year}年清明节放假安排的通知",
     "清明节放假时间为4月4日至6日，共3天，调课安排见教务处通知。\n"
     "外出祭扫的同学请注意交通和防火安全。",
     nullptr, 0, false},
    {2, From::Date, 4, 25, 11, 0, "关于{year}年劳动节放假安排的通知",
     "劳动节放假时间为5月1日至5日，调课安排见教务处通知。\n"
     "假期外出请向辅导员报备，注意人身和财产安全。",
     nullptr, 0, false},
    {2, From::Date, 6, 5, 10, 0, "关于{term}期末考试安排的通知",
     "本学期期末考试将于6月29日开始，请同学们登录教务系统查询考场安排。\n"
     "考试期间请诚信应考，严禁携带手机进入考场。",
     "exams", 35, true},
    {2, From::Date, 7, 5, 15, 0, "关于{year}年暑假放假安排的通知",
     "本学期期末考试结束后开始放暑假，秋季学期开学时间以校历为准。\n"
     "暑假留校的同学请到学生公寓管理中心登记。",
     "holiday", 51, true},

    // ---- 学术动态
    {3, From::Date, 8, 25, 10, 0, "我校{year}年国家自然科学基金获资助项目创新高",
     "{year}年国家自然科学基金评审结果公布，我校获资助项目四十六项，数量创历史新高。\n"
     "获资助项目涵盖信息科学、工程与材料、数理科学等领域。",
     nullptr, 0, false},
    {3, From::Autumn, 44, 0, 14, 30, "知名学者来校作“大模型与软件工程”学术报告",
     "应计算机科学与技术学院邀请，知名学者来校作“大模型与软件工程”学术报告。\n"
     "报告介绍了大模型在代码生成和软件测试中的应用，三百余名师生到场聆听。",
     nullptr, 0, false},
    {3, From::Autumn, 87, 0, 9, 0, "江城软件工程学术论坛在我校举办",
     "江城软件工程学术论坛在学术交流中心举办，来自省内十余所高校的学者参会。\n"
     "论坛围绕软件质量、智能运维和软件工程教育展开研讨。",
     nullptr, 0, false},
    {3, From::Date, 3, 20, 16, 0, "{year}年大学生创新创业训练计划立项名单公布",
     "{year}年大学生创新创业训练计划立项名单公布，我校共立项国家级项目三十项、省级项目六十项。\n"
     "各项目组须在一年内完成研究并参加结题答辩。",
     nullptr, 0, false},
    {3, From::Spring, 45, 0, 11, 0, "数学与统计学院教师研究成果在国际权威期刊发表",
     "数学与统计学院青年教师在偏微分方程领域的研究成果近日在国际权威期刊发表。\n"
     "该研究得到国家自然科学基金青年项目资助。",
     nullptr, 0, false},
    {3, From::Date, 5, 28, 14, 0, "大学生创新创业训练计划项目结题答辩举行",
     "大学生创新创业训练计划项目结题答辩举行，八十个项目参加答辩。\n"
     "专家组从创新性、完成度和成果质量等方面进行评审，评出优秀项目十二项。",
     nullptr, 0, false},

    // ---- 校园生活
    {4, From::Date, 9, 20, 15, 0, "社团招新“百团大战”热闹开场",
     "一年一度的社团招新在中心广场开场，一百余个学生社团设摊招新。\n"
     "街舞、机器人、摄影等社团展示吸引了大批新生驻足报名。",
     "campus-life", 14, false},
    {4, From::Date, 10, 20, 21, 0, "秋季校园歌手大赛决赛落幕",
     "秋季校园歌手大赛决赛在大学生活动中心落幕，十二名选手同台竞技。\n"
     "外国语学院选手凭借一首原创歌曲获得冠军。",
     "campus-life", 10, false},
    {4, From::Date, 11, 28, 12, 0, "第二食堂推出冬季暖心套餐",
     "入冬以来，第二食堂推出冬季暖心套餐，新增砂锅、汤面等热食窗口。\n"
     "自12月起，第二食堂早餐供应时间调整为6:30至9:00。",
     nullptr, 0, false},
    {4, From::Date, 12, 30, 21, 30, "{next}年新年音乐会在大学生活动中心上演",
     "学校{next}年新年音乐会在大学生活动中心上演，学生交响乐团和合唱团献上精彩演出。\n"
     "师生共同倒数迎接新年。",
     "campus-life", 7, false},
    {4, From::Date, 3, 15, 11, 0, "春季校园开放日：樱花大道迎来赏花人潮",
     "校园樱花进入盛花期，学校举办春季校园开放日，樱花大道迎来赏花人潮。\n"
     "校园志愿者在各入口引导游客有序参观。",
     "campus-life", 14, false},
    {4, From::Date, 5, 20, 10, 0, "校园科技文化节开幕",
     "校园科技文化节开幕，活动包括机器人展示、创客市集和科普讲座。\n"
     "活动持续两周，全校师生均可参加。",
     "campus-life", 14, false},
    {4, From::Date, 6, 1, 16, 0, "学生公寓“文明寝室”评比结果揭晓",
     "本学期学生公寓“文明寝室”评比结果揭晓，一百二十间寝室获评文明寝室。\n"
     "获评寝室将获得流动红旗，并在学生公寓公告栏展示。",
     nullptr, 0, false},
};

// Per column: its id, its name and the most articles its list may hold. The ids must match
// columnsId in kEvents, and the order here is the order in which the columns route answers. Column
// 5 has no events and a limit of 0, so it is offered to the user but its page comes back empty
// with total 0. The list is built during static initialisation, so static initialisers of other
// source files must not rely on it.
const QList<Column> kColumns = {
    {1, QStringLiteral("学校要闻"), 25}, {2, QStringLiteral("通知公告"), 7}, {3, QStringLiteral("学术动态"), 4},
    {4, QStringLiteral("校园生活"), 5},  {5, QStringLiteral("媒体聚焦"), 0},
};

// The first day of the autumn or the spring term of `year`.
QDate termBegin(From from, int year)
{
    // Asks for the term around a day well inside it, 1 October or 1 April, so the term's exact
    // first day is kept in DemoSchool alone. Every value other than Autumn is taken as spring,
    // which is why dateIn must sort out From::Date first.
    return DemoSchool::currentTerm(QDate(year, from == From::Autumn ? 10 : 4, 1)).begin;
}

// The moment of the rule in one calendar year, whether or not it has come yet; lastDate picks
// among the years.
QDateTime dateIn(const Moment& m, int year)
{
    // For a Date rule a and b must name a day that exists in every year. For a term rule a may be
    // negative: with a spring term beginning on 2 March, -7 gives 23 February in a common year.
    const QDate day = m.from == From::Date ? QDate(year, m.a, m.b) : termBegin(m.from, year).addDays(m.a);
    return QDateTime(day, QTime(m.hour, m.minute));
}

// Hands on only the event's timing. The qualified name reaches the Moment overload of the
// enclosing namespace, not this function again.
QDateTime lastDate(const Event& e, const QDateTime& now) { return SchoolNews::lastDate(Moment{e.from, e.a, e.b, e.hour, e.minute}, now); }

// The events of a column in the table's order, with their place in the column from 1.
QList<std::pair<const Event*, int>> eventsOf(qint64 columnsId)
{
    // The pointers lead into the static table kEvents, so they stay valid after the returned list
    // is gone; eventOf relies on that.
    QList<std::pair<const Event*, int>> out;
    for (const Event& e : kEvents) {
        // The size before the append gives the place, so the first event gets 1. Events without a
        // date at the moment are counted too, which keeps the places independent of the clock.
        if (e.columnsId == columnsId) out.append({&e, int(out.size()) + 1});
    }
    return out;
}

// The event's article as of now, or nothing when lastDate finds no date for it. Window, list
// length and banner days are left to the callers.
std::optional<Article> articleOf(const Event& e, int place, const QDateTime& now)
{
    const QDateTime at = lastDate(e, now);
    if (!at.isValid()) return std::nullopt;
    Article a;
    // The third event of column 2 gets 2003. The id names the event and not its year, so next year
    // the same id opens the new year's article. Inserting or removing an entry in the table shifts
    // the ids of the later entries of that column, so new ones are best put at the column's end. A
    // column must stay below 1000 events, or its ids run into the next column's.
    a.id = e.columnsId * 1000 + place;
    a.columnsId = e.columnsId;
    a.title = dated(QString::fromUtf8(e.title), at.date());
    // The paragraphs come from the '\n' in the table's text; articleHtml wraps each one in its own
    // p element.
    a.paragraphs = dated(QString::fromUtf8(e.text), at.date()).split(QLatin1Char('\n'));
    a.published = at;
    if (e.banner) a.banner = QString::fromUtf8(e.banner);
    return a;
}

// The reverse of the id made in articleOf: 2003 / 1000 gives column 2, whose events are then
// searched for place 3. An id of no event, such as 2000 or 9001, gives nullptr and leaves *place
// untouched.
const Event* eventOf(qint64 articleId, int* place)
{
    for (const auto& [e, p] : eventsOf(articleId / 1000)) {
        if (e->columnsId * 1000 + p == articleId) {
            *place = p;
            return e;
        }
    }
    return nullptr;
}

// The picture of an article's topic, when the demo has one that shows it; an article about
// anything else shows none rather than another event's picture.
QString articlePicture(const QString& base, const QString& title)
{
    // Checked in this order against the finished title, and the first match wins. "2026年校运动会开幕"
    // contains "校运动会" and gets sports-meeting, though the year was filled in by dated().
    static const QList<QPair<QString, QString>> pictures = {
        {QStringLiteral("校运动会"), QStringLiteral("sports-meeting")},
        {QStringLiteral("图书馆"), QStringLiteral("library-week")},
        {QStringLiteral("新生开学典礼"), QStringLiteral("welcome-2026")},
    };
    for (const auto& [words, picture] : pictures) {
        // Nothing is put between base and "static", so base must end with a slash. The article
        // page takes the .png of a picture name, the banner list the .jpg.
        if (title.contains(words)) return QStringLiteral("<img src='%1static/banner/%2.png' alt=''>").arg(base, picture);
    }
    return {};
}

// An absent key reaches devWholeNumber as an undefined JSON value. The handlers test the optional
// before they read it, since the parameters come from the client.
std::optional<qint64> numberParam(const QJsonObject& o, const char* key) { return devWholeNumber(o.value(QLatin1String(key))); }

// The news belongs to the demo school alone: an unknown user or one of another school has none.
// The list routes for columns and banners then answer success with an empty list, while the
// article routes answer a failure.
bool hasNews(const DevServer& server, qint64 userId)
{
    const auto user = server.user(userId);
    return user && user->schoolId == DemoAccounts::kSchoolId;
}
} // namespace

// Finds the latest occurrence of a yearly rule that is not after now; an event that begins exactly
// now already counts. An invalid QDateTime means that there is none, and articleOf turns it into
// no article.
QDateTime lastDate(const Moment& m, const QDateTime& now)
{
    // Going backwards from next year makes the first date that has come the latest one, so the
    // search can end there: earlier years only give older dates.
    for (int year = now.date().year() + 1; year >= now.date().year() - 2; --year) {
        const QDateTime at = dateIn(m, year);
        // daysTo counts calendar days and is negative for the past, so 359 days back passes and
        // 360 does not. On 5 January 2027 the notice of 8 January was last due 362 days ago and is
        // left out, while the article of 12 January, 358 days back, still has its 2026 date.
        if (at <= now) return now.daysTo(at) > -kYearDays ? at : QDateTime();
    }
    return {};
}

// Fills the placeholders from the event's own date, not from the clock, so an article keeps its
// wording as time passes. A text without placeholders comes back unchanged.
QString dated(QString text, const QDate& day)
{
    // The school year changes with August, because the welcome article lies 12 days before the
    // autumn term's first day and can fall in that month. A date of 20 January 2027 gives 2026,
    // one of 25 August 2027 gives 2027.
    const int grade = day.month() >= 8 ? day.year() : day.year() - 1;
    text.replace(QStringLiteral("{year}"), QString::number(day.year()));
    text.replace(QStringLiteral("{next}"), QString::number(day.year() + 1));
    text.replace(QStringLiteral("{grade}"), QString::number(grade));
    text.replace(QStringLiteral("{term}"), DemoSchool::currentTerm(day).name);
    return text;
}

// The day before the current term's first day is looked up as a term of its own, and that term's
// first day is the answer. The lists therefore reach back over the current term and the one before
// it.
QDate shownSince(const QDate& today) { return DemoSchool::currentTerm(DemoSchool::currentTerm(today).begin.addDays(-1)).begin; }

const QList<Column>& columns() { return kColumns; }

// The column's list as of now, newest first: events without a date, articles older than shownSince
// and those beyond the column's limit drop out. The page route and banners() both build on it, so
// a change here moves both.
QList<Article> column(qint64 columnsId, const QDateTime& now)
{
    // Stays 0 for an unknown column, so the result is then an empty list and not an error; the
    // page route tells the two apart itself.
    int shown = 0;
    for (const Column& c : kColumns) {
        if (c.columnsId == columnsId) shown = c.shown;
    }
    const QDate since = shownSince(now.date());
    QList<Article> out;
    for (const auto& [e, place] : eventsOf(columnsId)) {
        const auto a = articleOf(*e, place, now);
        if (a && a->published.date() >= since) out.append(*a);
    }
    // Sorting must come before the cut below, as the table is not ordered by date across the year.
    // Articles of the same moment have no fixed order between them.
    std::sort(out.begin(), out.end(), [](const Article& x, const Article& y) { return x.published > y.published; });
    // With a limit of 7 only the seven newest notices remain. A limit of 0 gives an empty list; a
    // negative one would make mid() return everything.
    return out.mid(0, shown);
}

// Looks at the event alone, without the two-term window or the column's limit, so an article that
// has dropped off its list still opens by its id as long as lastDate gives it a date.
std::optional<Article> article(qint64 articleId, const QDateTime& now)
{
    int place = 0;
    const Event* e = eventOf(articleId, &place);
    return e ? articleOf(*e, place, now) : std::nullopt;
}

// Used both for the address a banner carries and for the handler registered for it; the two must
// agree, so the path is built here only. Article 2003 is at static/news/article-2003.html.
QString articlePagePath(qint64 articleId) { return QStringLiteral("static/news/article-%1.html").arg(articleId); }

// Renders an article as a complete page in one of two forms: a plain one, or one with a link and a
// script that shows whether the viewer runs scripts.
QString articleHtml(const Article& a, const QString& base, bool scriptProbe)
{
    QString text;
    // Each paragraph is escaped before it is wrapped, so the joined text goes into the templates
    // as ready HTML and must not be escaped again.
    for (const QString& p : a.paragraphs) text += QStringLiteral("<p>%1</p>").arg(p.toHtmlEscaped());
    if (!scriptProbe) {
        // arg() with several strings replaces all markers in one pass, so a "%1" inside a title or
        // text is not filled in by a later argument. The "100%;" in the style is no marker, since
        // no digit follows the percent sign.
        return QStringLiteral(
                   "<!DOCTYPE html><html lang='zh-CN'><head><meta charset='utf-8'>"
                   "<meta name='viewport' content='width=device-width, initial-scale=1'>"
                   "<title>%1</title><style>body{font-family:sans-serif;margin:14px;color:#353535;}"
                   "img{width:100%;border-radius:4px;}p{line-height:1.6;}</style></head><body>"
                   "<h3>%1</h3><p style='color:#9b9b9b;font-size:13px'>%2</p>%3%4</body></html>")
            .arg(a.title.toHtmlEscaped(), a.published.toString(kTimeFormat), articlePicture(base, a.title), text);
    }
    // When scripts run, the hidden paragraph appears with a new text and the background turns red;
    // otherwise the paragraph stays hidden and the page keeps its colours. Here %3 is the base
    // address for the link, so picture and text move to %4 and %5, unlike in the plain form.
    return QStringLiteral(
               "<html><head><meta charset='utf-8'><meta name='viewport' content='width=device-width, initial-scale=1'>"
               "<title>%1</title><style>body{font-family:sans-serif;margin:14px;color:#353535;}"
               "img{width:100%;border-radius:4px;}p{line-height:1.6;}</style></head><body>"
               "<h3>%1</h3><p style='color:#9b9b9b;font-size:13px'>%2</p>"
               "%4%5"
               "<p id='scripted' hidden>本页内容以静态方式显示。</p>"
               "<p><a id='more' href='%3aboutUs.html'>了解更多：关于我们</a></p>"
               "<script>var probe=document.getElementById('scripted');probe.textContent='脚本已运行';probe.hidden=false;"
               "document.body.style.background='#e74c3c';</script>"
               "</body></html>")
        .arg(a.title.toHtmlEscaped(), a.published.toString(kTimeFormat), base, articlePicture(base, a.title), text);
}

// Sorts the listed articles with a banner into those within their days and those past them, then
// tops up the first group from the second. The fillers come last even if they are newer: on 1 July
// the exam notice of 5 June (35 days) is still current and stands first, followed by the
// graduation of 20 June (10 days) and the festival of 20 May (14 days).
QList<Article> banners(const QDateTime& now)
{
    QList<Article> current;
    QList<Article> earlier;
    for (const Column& c : kColumns) {
        // A banner opens an article its column lists.
        QSet<qint64> listed;
        // Asked once per column, so the test below follows the list's window and limit: once newer
        // articles push an article out of its column, its banner goes too, even as a filler.
        for (const Article& a : column(c.columnsId, now)) listed.insert(a.id);
        for (const auto& [e, place] : eventsOf(c.columnsId)) {
            if (!e->banner) continue;
            const auto a = articleOf(*e, place, now);
            if (!a || !listed.contains(a->id)) continue;
            // The end is exclusive and counts from the article's own hour. A bound banner past its
            // days lands in neither list, so a notice of a holiday that is over does not return as
            // a filler.
            if (now < a->published.addDays(e->bannerDays)) current.append(*a);
            else if (!e->bound) earlier.append(*a);
        }
    }
    const auto newestFirst = [](const Article& x, const Article& y) { return x.published > y.published; };
    // Each group is sorted on its own, and earlier must be in order before the loop below takes
    // from its front, so that the newest fillers are used first.
    std::sort(current.begin(), current.end(), newestFirst);
    std::sort(earlier.begin(), earlier.end(), newestFirst);
    while (current.size() < kLeastBanners && !earlier.isEmpty()) current.append(earlier.takeFirst());
    return current;
}

void installNews(DevServer& server)
{
    // The handlers run long after this function has returned, so they capture the pointer to the
    // server that keeps them; they read its clock at each request, and the news moves on with it.
    DevServer* srv = &server;
    server.setHandler(kNewsPrefix + QStringLiteral("getNewsColumns"), [srv](const DevRequest& r) {
        // A user id of 0 stands for a request without a session; this check comes first in each
        // session route here, before any parameter is read.
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto schoolId = numberParam(r.params, "schoolId");
        QJsonArray list;
        // Only the session user's own school has news.
        if (schoolId && *schoolId == DemoAccounts::kSchoolId && hasNews(*srv, r.userId)) {
            for (const Column& c : kColumns) {
                list.append(QJsonObject{{QStringLiteral("columnsId"), c.columnsId}, {QStringLiteral("columnsName"), c.name}});
            }
        }
        return DevReply::success(QJsonObject{{QStringLiteral("newsColumnsList"), list}});
    });
    server.setHandler(kNewsPrefix + QStringLiteral("getNewsArticlePage"), [srv](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto columnsId = numberParam(r.params, "columnsId");
        const auto pageNo = numberParam(r.params, "pageNo");
        const auto pageSize = numberParam(r.params, "pageSize");
        // Both numbers are checked before they are used for the offset below, and before the
        // column, so a request wrong in both respects gets the message about paging.
        if (!pageNo || !pageSize || *pageNo < 1 || *pageSize < 1 || *pageSize > kMaxNewsPageSize) {
            return DevReply::failure(500, QStringLiteral("分页参数不正确"));
        }
        const bool known = columnsId && std::any_of(kColumns.cbegin(), kColumns.cend(),
                                                    [&](const Column& c) { return c.columnsId == *columnsId; });
        // An unknown column and a user without news get the same answer. Column 5 is known and
        // therefore passes, with an empty page.
        if (!known || !hasNews(*srv, r.userId)) return DevReply::failure(500, QStringLiteral("新闻栏目不存在"));
        const QList<Article> all = column(*columnsId, srv->clock().now());
        QJsonArray rows;
        // Pages count from 1: of 25 articles at size 10, page 3 holds the last five and page 4 is
        // empty but still a success. total below is the length of the whole list, not of this
        // page.
        for (const Article& a : all.mid((*pageNo - 1) * *pageSize, *pageSize)) {
            rows.append(QJsonObject{{QStringLiteral("articleId"), a.id},
                                    {QStringLiteral("articleTitle"), a.title},
                                    {QStringLiteral("columnsId"), a.columnsId},
                                    {QStringLiteral("crtTime"), a.published.toString(kTimeFormat)}});
        }
        return DevReply::success(QJsonObject{
            {QStringLiteral("newsArticlePage"),
             QJsonObject{{QStringLiteral("pageNo"), *pageNo}, {QStringLiteral("pageSize"), *pageSize},
                         {QStringLiteral("rows"), rows}, {QStringLiteral("total"), all.size()}}}});
    });
    server.setHandler(kNewsPrefix + QStringLiteral("getNewsArticleContent"), [srv](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto articleId = numberParam(r.params, "articleId");
        // A missing id, an id of no event and an event without a current date all end in the same
        // failure below.
        const auto a = articleId ? article(*articleId, srv->clock().now()) : std::nullopt;
        if (!a || !hasNews(*srv, r.userId)) return DevReply::failure(500, QStringLiteral("新闻不存在"));
        return DevReply::success(QJsonObject{{QStringLiteral("articleContent"), articleHtml(*a, srv->baseUrl())}});
    });

}

void installBanners(DevServer& server)
{
    DevServer* srv = &server;
    // The home page's banners of the school's calendar as of the clock, each opening its article.
    server.setHandler(kBannerList, [srv](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QJsonArray list;
        if (hasNews(*srv, r.userId)) {
            for (const Article& a : banners(srv->clock().now())) {
                // bannerOrder is taken before the append, so it runs from 1 in the order banners()
                // returns. bannerUrl and imgUrl are relative paths, without the server's base
                // address.
                list.append(QJsonObject{{QStringLiteral("bannerId"), a.id},
                                        {QStringLiteral("bannerOrder"), list.size() + 1},
                                        {QStringLiteral("bannerUrl"), articlePagePath(a.id)},
                                        {QStringLiteral("imgUrl"), QStringLiteral("static/banner/%1.jpg").arg(a.banner)}});
            }
        }
        return DevReply::success(QJsonObject{{QStringLiteral("sysBannerList"), list}});
    });
    // The article pages the banners open: a web page of its own, no session needed.
    for (const Column& c : kColumns) {
        // Every event gets a page, with or without a banner and even if it has no date yet, as
        // handlers are registered only once, at installation.
        for (const auto& [e, place] : eventsOf(c.columnsId)) {
            const qint64 id = c.columnsId * 1000 + place;
            server.setHandler(articlePagePath(id), [srv, id](const DevRequest&) {
                const auto a = article(id, srv->clock().now());
                // The date is looked up at each request, so the same path can answer 404 on one
                // day and the article on another as the clock moves.
                if (!a) return DevReply::raw("not found", 404);
                // Passes false for the plain form without the script, and sends UTF-8 bytes to
                // match the charset in the page and in the content type.
                DevReply reply = DevReply::raw(articleHtml(*a, srv->baseUrl(), false).toUtf8());
                reply.contentType = "text/html;charset=UTF-8";
                return reply;
            });
        }
    }
}

} // namespace SchoolNews
