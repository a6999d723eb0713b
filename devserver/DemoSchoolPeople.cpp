// The demo school's people, classes and courses (see DemoSchool.h): one table that every world
// reads, so that a person has one name, number, phone and portrait and a class one roster
// wherever they show.
#include "devserver/DemoSchool.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <iterator>

namespace DemoSchool {

namespace {
constexpr qint64 kGeneratedStudents = 100000;   // + classId * 10 + k
constexpr int kGeneratedPerClass = 3;

// A built-in part of the school tree, for a server without fixtures: classes of the oldest grade.
struct BuiltInClass {
    qint64 classId;
    const char* className;
    qint64 majorId;
    const char* majorName;
    qint64 academyId;
};
const BuiltInClass kBuiltInClasses[] = {
    {301, "软件2301", 1112023, "软件工程", 11},      {302, "软件2302", 1112023, "软件工程", 11},
    {303, "计科2301", 1122023, "计算机科学与技术", 11}, {304, "计科2302", 1122023, "计算机科学与技术", 11},
    {305, "网络2301", 1132023, "网络工程", 11},      {306, "网络2302", 1132023, "网络工程", 11},
    {319, "机制2301", 1212023, "机械设计制造及其自动化", 12}, {320, "机制2302", 1212023, "机械设计制造及其自动化", 12},
    {321, "车辆2301", 1222023, "车辆工程", 12},      {322, "车辆2302", 1222023, "车辆工程", 12},
};

// Names of the students the school generates for the other classes: each generated student has a
// name of his own (a surname and a given name of these, one pair per student of the school's
// classes), and no given name here is one of a student of the table, of the intake or of the chat
// world, so no generated name is theirs either.
const char* const kSurnames[] = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴",
                                 "徐", "孙", "胡", "朱", "高", "林", "何", "郭", "马", "罗"};
struct GivenName {
    const char* name;
    int sex;
};
const GivenName kGivenNames[] = {{"子豪", 1}, {"雨涵", 2}, {"振宇", 1}, {"欣悦", 2}, {"梓豪", 1}, {"晓雯", 2},
                                 {"立诚", 1}, {"丽娟", 2}, {"志远", 1}, {"雪晴", 2}, {"海洋", 1}, {"佳琪", 2}};

// What is read from a fixture folder once: its classes and its new students.
struct FolderData {
    QList<SchoolClass> classes;
    QList<Student> newStudents;
};

QJsonObject readObject(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

FolderData readFolder(const QString& fixtureDir)
{
    FolderData data;
    const QDir dir(fixtureDir);
    const QJsonObject tree = readObject(dir.filePath(QStringLiteral("resClassService/getSchoolTree.json")))
                                 .value("schoolTree").toObject();
    for (const QJsonValue& a : tree.value("academyList").toArray()) {
        const QJsonObject academy = a.toObject();
        for (const QJsonValue& g : academy.value("gradeList").toArray()) {
            const QJsonObject grade = g.toObject();
            // "2023级" is the grade 2023.
            const qint64 year = grade.value("gradeName").toString().left(4).toLongLong();
            for (const QJsonValue& m : grade.value("majorList").toArray()) {
                const QJsonObject major = m.toObject();
                for (const QJsonValue& c : major.value("classList").toArray()) {
                    const QJsonObject cls = c.toObject();
                    const qint64 id = cls.value("classId").toInteger();
                    if (id == 0 || std::any_of(data.classes.begin(), data.classes.end(),
                                               [id](const SchoolClass& x) { return x.classId == id; })) {
                        continue;
                    }
                    data.classes.append({id, cls.value("className").toString(), major.value("majorId").toInteger(),
                                         major.value("majorName").toString(), year, academy.value("academyId").toInteger(),
                                         academy.value("academyName").toString()});
                }
            }
        }
    }
    // The intake of the new grade: the enrollment world's students, with the sex of their record.
    for (const QJsonValue& v : readObject(dir.filePath(QStringLiteral("enrollment/students.json"))).value("students").toArray()) {
        const QJsonObject o = v.toObject();
        const QJsonObject record = o.value("record").toObject();
        Student s;
        s.userId = o.value("userId").toInteger();
        s.stdId = o.value("stdId").toInteger();
        s.name = o.value("stdName").toString();
        s.code = o.value("stdCd").toString();
        s.classId = o.value("classId").toInteger();
        s.tel = record.value("tel").toString();
        s.sex = record.value("sexId").toInteger() == 2 ? 2 : 1;
        if (s.stdId > 0) data.newStudents.append(s);
    }
    return data;
}

// A copy (its lists are shared): another thread may read another folder meanwhile.
FolderData folder(const QString& fixtureDir)
{
    static QMutex mutex;
    static QHash<QString, FolderData> read;   // lives until the process ends
    QMutexLocker lock(&mutex);
    auto it = read.find(fixtureDir);
    if (it == read.end()) it = read.insert(fixtureDir, fixtureDir.isEmpty() ? FolderData() : readFolder(fixtureDir));
    return *it;
}

Student generated(const SchoolClass& c, int k)
{
    constexpr int surnames = int(std::size(kSurnames));
    constexpr int givenNames = int(std::size(kGivenNames));
    const int person = ((int(c.classId - 301) * kGeneratedPerClass + k) % (surnames * givenNames) + surnames * givenNames)
                       % (surnames * givenNames);
    const GivenName& given = kGivenNames[person / surnames];
    Student s;
    s.stdId = kGeneratedStudents + c.classId * 10 + k;
    s.name = QString::fromUtf8(kSurnames[person % surnames]) + QString::fromUtf8(given.name);
    s.code = QStringLiteral("%1%2%3").arg(c.grade).arg(c.classId, 4, 10, QLatin1Char('0')).arg(k + 11);
    s.classId = c.classId;
    s.sex = given.sex;
    return s;
}
} // namespace

QString Student::sexName() const { return sex == 2 ? QStringLiteral("女") : QStringLiteral("男"); }

const QList<Student>& students()
{
    static const QList<Student> list = [] {
        const auto s = [](qint64 userId, qint64 stdId, const char* name, const char* code, qint64 classId, const char* tel,
                          int sex, const char* dorm) {
            const QString berth = QString::fromUtf8(dorm);
            // 学生公寓1栋 (place 6) houses the men, 学生公寓5栋 (place 7) the women.
            const qint64 address = berth.startsWith(QStringLiteral("学生公寓1栋")) ? 6 : 7;
            return Student{userId, stdId, QString::fromUtf8(name), QString::fromLatin1(code), classId, QString::fromLatin1(tel),
                           sex, berth, address};
        };
        return QList<Student>{
            s(DemoAccounts::kStudent, DemoAccounts::kStudentRecordId, "李晓明", "2023010101", 301, "13871234567", 1,
              "学生公寓1栋 312室"),
            s(10011, 511, "王雨桐", "2023010102", 301, "13800001011", 2, "学生公寓5栋 311室"),
            s(10012, 512, "张浩然", "2023010103", 301, "", 1, "学生公寓1栋 312室"),
            s(10013, 513, "刘思琪", "2023010104", 301, "13800001013", 2, "学生公寓5栋 311室"),
            s(10014, 514, "赵子轩", "2023010105", 301, "13800001014", 1, "学生公寓1栋 314室"),
            s(10002, 502, "张伟", "2023010106", 301, "13607091122", 1, "学生公寓1栋 314室"),
            s(0, 504, "吴俊峰", "2023010108", 301, "13800001016", 1, "学生公寓1栋 316室"),
            s(0, 505, "郑佳怡", "2023010109", 301, "13800001017", 2, "学生公寓5栋 313室"),
            s(0, 521, "陈晨", "2023010201", 302, "13800002101", 1, "学生公寓1栋 401室"),
            s(0, 522, "吴昊", "2023010202", 302, "13800002102", 1, "学生公寓1栋 401室"),
            s(0, 523, "孙悦", "2023010203", 302, "13800002103", 2, "学生公寓5栋 402室"),
        };
    }();
    return list;
}

QList<SchoolClass> classes(const QString& fixtureDir)
{
    const QList<SchoolClass> read = folder(fixtureDir).classes;
    if (!read.isEmpty()) return read;
    QList<SchoolClass> builtIn;
    for (const BuiltInClass& c : kBuiltInClasses) {
        builtIn.append({c.classId, QString::fromUtf8(c.className), c.majorId, QString::fromUtf8(c.majorName), gradesHeld(kNewGrade).first(), c.academyId,
                        academyName(c.academyId)});
    }
    return builtIn;
}

std::optional<SchoolClass> schoolClass(qint64 classId, const QString& fixtureDir)
{
    // Read through a const list: a loop over the temporary itself would copy every class.
    const QList<SchoolClass> all = classes(fixtureDir);
    for (const SchoolClass& c : all) {
        if (c.classId == classId) return c;
    }
    return std::nullopt;
}

QList<Student> roster(qint64 classId, const QString& fixtureDir)
{
    QList<Student> out;
    if (classId == 301 || classId == 302) {
        for (const Student& s : students()) {
            if (s.classId == classId) out << s;
        }
        return out;
    }
    const std::optional<SchoolClass> c = schoolClass(classId, fixtureDir);
    if (!c) return out;
    if (c->grade == kNewGrade) {
        const QList<Student> intake = folder(fixtureDir).newStudents;
        for (const Student& s : intake) {
            if (s.classId == classId) out << s;
        }
        return out;
    }
    for (int k = 0; k < kGeneratedPerClass; ++k) out << generated(*c, k);
    return out;
}

std::optional<Student> studentOfRecord(qint64 stdId, const QString& fixtureDir)
{
    for (const Student& s : students()) {
        if (s.stdId == stdId) return s;
    }
    if (stdId >= kGeneratedStudents && stdId < 2 * kGeneratedStudents) {
        for (const Student& s : roster((stdId - kGeneratedStudents) / 10, fixtureDir)) {
            if (s.stdId == stdId) return s;
        }
        return std::nullopt;
    }
    const QList<Student> intake = folder(fixtureDir).newStudents;
    for (const Student& s : intake) {
        if (s.stdId == stdId) return s;
    }
    return std::nullopt;
}

std::optional<Student> studentOfUser(qint64 userId, const QString& fixtureDir)
{
    if (userId == 0) return std::nullopt;
    for (const Student& s : students()) {
        if (s.userId == userId) return s;
    }
    const QList<Student> intake = folder(fixtureDir).newStudents;
    for (const Student& s : intake) {
        if (s.userId == userId) return s;
    }
    return std::nullopt;
}

const QList<Staff>& staff()
{
    static const QList<Staff> list = [] {
        const auto s = [](qint64 userId, qint64 staffId, const char* name, const char* code, const char* tel, int sex) {
            return Staff{userId, staffId, QString::fromUtf8(name), QString::fromLatin1(code), QString::fromLatin1(tel), sex};
        };
        return QList<Staff>{
            s(DemoAccounts::kTeacher, DemoAccounts::kTeacherRecordId, "王芳", "T0001", "13907131234", 2),
            s(DemoAccounts::kCounselor, DemoAccounts::kCounselorRecordId, "陈建国", "C0001", "13597654321", 1),
            s(DemoAccounts::kAcademyLeader, DemoAccounts::kAcademyLeaderRecordId, "刘志强", "A0001", "13971002003", 1),
            s(DemoAccounts::kSchoolLeader, DemoAccounts::kSchoolLeaderRecordId, "赵国华", "S0001", "13971002004", 1),
            s(DemoAccounts::kEnrollmentStaff, DemoAccounts::kEnrollmentStaffRecordId, "孙丽", "Z0001", "13971002005", 2),
            s(0, 612, "李娜", "T0012", "", 2),
            s(0, 613, "刘洋", "T0013", "", 1),
            s(0, 614, "吴敏", "T0014", "", 2),
            s(0, 615, "郑浩", "T0015", "", 1),
            s(0, 616, "冯雪", "T0016", "", 2),
            s(0, 617, "何军", "T0017", "", 1),
            s(0, 618, "林涛", "T0018", "", 1),
            s(0, 619, "周明", "T0019", "", 1),
            s(0, 620, "马丽", "T0020", "", 2),
            s(0, 621, "黄磊", "T0021", "", 1),
            s(0, 622, "朱红", "T0022", "", 2),
            s(0, 623, "胡斌", "T0023", "", 1),
            s(0, 624, "高洁", "T0024", "", 2),
            s(0, 625, "罗平", "T0025", "", 1),
            s(0, 626, "宋佳", "T0026", "", 2),
            s(0, 627, "谢东", "T0027", "", 1),
            s(0, 628, "韩梅", "T0028", "", 2),
            s(0, 629, "唐亮", "T0029", "", 1),
            s(0, 630, "董静", "T0030", "", 2),
            s(0, 631, "曹阳", "T0031", "", 1),
            s(0, 632, "许晴", "T0032", "", 2),
            s(0, 633, "沈冰", "T0033", "", 2),
            s(0, 634, "袁野", "T0034", "", 1),
            s(0, 635, "邓丽", "T0035", "", 2),
            s(0, 636, "蒋文", "T0036", "", 1),
            // The counselors of the classes the demo counselor does not counsel.
            s(0, 640, "周婷", "C0002", "13971002006", 2),
            s(0, 641, "彭勇", "C0003", "", 1),
            s(0, 642, "程静", "C0004", "", 2),
            s(0, 643, "蔡明", "C0005", "", 1),
        };
    }();
    return list;
}

std::optional<Staff> staffOfRecord(qint64 staffId)
{
    for (const Staff& s : staff()) {
        if (s.staffId == staffId) return s;
    }
    return std::nullopt;
}

std::optional<Staff> staffOfUser(qint64 userId)
{
    if (userId == 0) return std::nullopt;
    for (const Staff& s : staff()) {
        if (s.userId == userId) return s;
    }
    return std::nullopt;
}

std::optional<Staff> counselorOf(qint64 classId, const QString& fixtureDir)
{
    // The counselor account counsels the class its account names; every other class of an
    // academy has the academy's other counselor.
    for (const DemoAccounts::Account& a : DemoAccounts::all()) {
        if (a.role == DemoAccounts::Role::Counselor && a.classId == classId) return staffOfUser(a.userId);
    }
    std::optional<SchoolClass> c = schoolClass(classId, fixtureDir);
    if (!c) c = schoolClass(classId);
    if (!c) return std::nullopt;
    switch (c->academyId) {
    case 11: return staffOfRecord(640);
    case 12: return staffOfRecord(641);
    case 13: return staffOfRecord(642);
    case 14: return staffOfRecord(643);
    default: return std::nullopt;
    }
}

QList<qint64> classesCounselledBy(qint64 staffId, const QString& fixtureDir)
{
    QList<qint64> out;
    for (const SchoolClass& c : classes(fixtureDir)) {
        const std::optional<Staff> counselor = counselorOf(c.classId, fixtureDir);
        if (counselor && counselor->staffId == staffId) out << c.classId;
    }
    return out;
}

QString nameOfUser(qint64 userId)
{
    if (const auto s = studentOfUser(userId)) return s->name;
    if (const auto s = staffOfUser(userId)) return s->name;
    return {};
}

QString className(qint64 classId)
{
    for (const BuiltInClass& c : kBuiltInClasses) {
        if (c.classId == classId) return QString::fromUtf8(c.className);
    }
    return {};
}

QString academyName(qint64 academyId)
{
    switch (academyId) {
    case 11: return QStringLiteral("计算机科学与技术学院");
    case 12: return QStringLiteral("机械工程学院");
    case 13: return QStringLiteral("经济与管理学院");
    case 14: return QStringLiteral("外国语学院");
    default: return {};
    }
}

QString portraitOf(qint64 userId) { return QStringLiteral("static/portrait/%1.png").arg(userId); }

QString portraitOfStudent(qint64 stdId)
{
    const auto s = studentOfRecord(stdId);
    if (s && s->userId != 0) return portraitOf(s->userId);
    return QStringLiteral("static/portrait/std%1.png").arg(stdId);
}

// ---- a person's own changes ----------------------------------------------------------------

namespace {
// The changes people made to their own records on one server, by user id: a world of the server
// (held by it for its whole life), which the lookups by server read.
class OwnChanges {
public:
    void change(qint64 userId, const OwnChange& c)
    {
        QMutexLocker lock(&m_mutex);
        OwnChange& kept = m_changes[userId];
        if (c.tel) kept.tel = c.tel;
        if (c.portrait) kept.portrait = c.portrait;
    }
    OwnChange of(qint64 userId) const
    {
        QMutexLocker lock(&m_mutex);
        return m_changes.value(userId);
    }

private:
    mutable QMutex m_mutex;
    QHash<qint64, OwnChange> m_changes;
};

OwnChange changesOf(const DevServer& server, qint64 userId)
{
    if (userId == 0) return {};
    const std::shared_ptr<OwnChanges> changes = server.world<OwnChanges>();
    return changes ? changes->of(userId) : OwnChange{};
}

template <class Person>
std::optional<Person> changed(const DevServer& server, std::optional<Person> person)
{
    if (person) {
        if (const OwnChange c = changesOf(server, person->userId); c.tel) person->tel = *c.tel;
    }
    return person;
}
} // namespace

void changeOwnRecord(DevServer& server, qint64 userId, const OwnChange& change)
{
    if (userId == 0) return;
    std::shared_ptr<OwnChanges> changes = server.world<OwnChanges>();
    if (!changes) {
        changes = std::make_shared<OwnChanges>();
        server.ownWorld(changes);
    }
    changes->change(userId, change);
}

std::optional<Student> studentOfRecord(const DevServer& server, qint64 stdId)
{
    return changed(server, studentOfRecord(stdId, server.fixtureDir()));
}

std::optional<Student> studentOfUser(const DevServer& server, qint64 userId)
{
    return changed(server, studentOfUser(userId, server.fixtureDir()));
}

std::optional<Staff> staffOfRecord(const DevServer& server, qint64 staffId)
{
    return changed(server, staffOfRecord(staffId));
}

std::optional<Staff> staffOfUser(const DevServer& server, qint64 userId)
{
    return changed(server, staffOfUser(userId));
}

QString portraitOf(const DevServer& server, qint64 userId)
{
    return changesOf(server, userId).portrait.value_or(portraitOf(userId));
}

QString portraitOfStudent(const DevServer& server, qint64 stdId)
{
    const auto s = studentOfRecord(stdId, server.fixtureDir());
    if (s && s->userId != 0) return portraitOf(server, s->userId);
    return portraitOfStudent(stdId);
}

// ---- courses -------------------------------------------------------------------------------

const QList<Course>& courses()
{
    static const QList<Course> list = [] {
        const auto c = [](qint64 id, const char* code, const char* name, qint64 staffId, qint64 addressId, const char* room,
                          const char* credit) {
            const auto teacher = staffOfRecord(staffId);
            return Course{id, QString::fromLatin1(code), QString::fromUtf8(name), staffId, teacher ? teacher->name : QString(),
                          addressId, QString::fromUtf8(room), QString::fromLatin1(credit)};
        };
        // The demo teacher 王芳 (601) teaches the demo classes their mathematics and English,
        // and no other class.
        return QList<Course>{
            c(301, "MATH1001", "高等数学", 601, 1, "1-203", "4.0"),
            c(302, "ENGL1001", "大学英语", 601, 1, "1-305", "4.0"),
            c(303, "MATH1002", "线性代数", 601, 2, "2-101", "3.0"),
            c(304, "COMP2001", "数据结构", 612, 2, "2-204", "4.0"),
            c(305, "PHYS1001", "大学物理", 613, 1, "1-108", "3.5"),
            c(306, "COMP1001", "程序设计基础", 612, 2, "2-301", "3.0"),
            c(400, "MATH2002", "概率论", 614, 3, "3-310", "3.0"),
            c(401, "POLI1001", "思想政治", 615, 3, "3-201", "2.5"),
            c(402, "PHED1001", "体育", 616, 8, "室内篮球场", "1.0"),
            c(403, "INTR1001", "专业导论", 617, 4, "A-402", "1.5"),
            c(404, "CHIN1001", "大学语文", 618, 3, "3-105", "2.0"),
            c(405, "CHEM1001", "大学化学", 619, 1, "1-402", "3.0"),
            c(406, "ELEC2001", "电路原理", 620, 2, "2-402", "3.5"),
            c(407, "MECH1001", "工程制图", 621, 4, "A-205", "3.0"),
            c(408, "MGMT1001", "管理学原理", 622, 3, "3-402", "3.0"),
            c(409, "ACCT1001", "会计学基础", 623, 3, "3-108", "3.0"),
            c(410, "ECON1001", "微观经济学", 624, 3, "3-204", "3.0"),
            c(411, "ENGL2001", "英语写作", 625, 1, "1-502", "2.0"),
            c(412, "JAPN1001", "日语精读", 626, 1, "1-506", "4.0"),
            c(413, "MECH2001", "机械原理", 627, 4, "A-310", "3.5"),
            c(414, "AUTO2001", "汽车构造", 628, 4, "A-118", "3.0"),
            c(415, "LITR2001", "英美文学", 629, 3, "3-405", "3.0"),
            c(416, "LING2001", "语言学概论", 630, 3, "3-208", "2.0"),
            c(417, "MKTG1001", "市场营销学", 631, 3, "3-306", "3.0"),
            c(418, "MILI1001", "军事理论", 632, 3, "3-101", "1.0"),
            c(419, "MECH2002", "材料力学", 633, 4, "A-412", "3.5"),
            c(420, "STAT1001", "统计学", 634, 3, "3-110", "3.0"),
            c(421, "TRAN3001", "翻译理论与实践", 635, 3, "3-502", "2.0"),
            c(422, "LANG2001", "第二外语", 636, 3, "3-506", "3.0"),
        };
    }();
    return list;
}

const Course* course(qint64 courseId)
{
    const auto& all = courses();
    const auto it = std::find_if(all.begin(), all.end(), [courseId](const Course& c) { return c.id == courseId; });
    return it == all.end() ? nullptr : &*it;
}

namespace {
// The other classes' timetable on the demo day's weekday. The classes of one major and grade
// attend their lessons together, as the demo classes do; every major takes two of its academy's
// six courses, each lesson at a pair of its own. The majors of an academy are laid out by their
// place in it (the grades the school holds, the oldest first; major from 1: the major ids read
// <academy><major><grade>), and their lessons in turn run through the academy's courses, a
// course's lessons at different pairs and a major's two lessons at two pairs: so no teacher, and
// so no room, holds two lessons at once. 大学物理 (刘洋) stands where its teacher is free of the
// demo classes' 14:00 lesson, and each academy's first major after the demo one begins at 08:00.
constexpr int kPoolSize = 6;
const qint64 kCoursePools[][kPoolSize] = {
    {305, 400, 401, 402, 403, 404},   // 计算机科学与技术学院
    {405, 406, 407, 413, 414, 419},   // 机械工程学院
    {408, 409, 410, 417, 418, 420},   // 经济与管理学院
    {411, 412, 415, 416, 421, 422},   // 外国语学院
};

struct Slot {
    qint64 courseId = 0;
    int pair = 0;
};

// The place of a major in its academy: grade (the grades the school holds, the oldest first; one
// it does not hold goes with the new one) and major (from 1), each its own number.
int majorPlace(qint64 majorId, qint64 grade)
{
    const qint64 major = majorId / 10000 % 10;
    const QList<qint64> grades = gradesHeld(kNewGrade);
    const int year = grades.contains(grade) ? int(grades.indexOf(grade)) : int(grades.size() - 1);
    return year * 3 + int(std::clamp<qint64>(major, 1, 3) - 1);
}

// The two lessons of a class of another major than the demo classes': course and pair.
QList<Slot> classSlots(const SchoolClass& c)
{
    QList<Slot> out;
    const int place = majorPlace(c.majorId, c.grade);
    const auto& pool = kCoursePools[std::clamp<qint64>(c.academyId, 11, 14) - 11];
    for (int n = 0; n < 2; ++n) {
        const int i = 2 * place + n;
        const int k = i % kPoolSize;
        out << Slot{pool[k], (i / kPoolSize + k + 3) % 5 + 1};
    }
    return out;
}

std::optional<SchoolClass> classOf(qint64 classId, const QString& fixtureDir)
{
    if (auto c = schoolClass(classId, fixtureDir)) return c;
    return schoolClass(classId);
}

// A lesson of the week's pattern: the course for the classes `classIds` on `day`, at its pair.
ClassLesson weekLessonAt(qint64 courseId, const QList<qint64>& classIds, const QDate& day, int pair)
{
    ClassLesson l;
    l.courseId = courseId;
    l.classIds = classIds;
    l.day = day;
    l.begin = pairBegin(pair);
    l.end = pairEnd(pair);
    return l;
}
} // namespace

QList<qint64> classCourses(qint64 classId, const QString& fixtureDir)
{
    if (classId == 301 || classId == 302) return {301, 302, 303, 304, 305, 306};
    QList<qint64> out;
    if (const auto c = classOf(classId, fixtureDir)) {
        for (const Slot& s : classSlots(*c)) out << s.courseId;
    }
    return out;
}

QList<qint64> courseClasses(qint64 courseId)
{
    if (courseId >= 301 && courseId <= 306) return {301, 302};
    return {};
}

QString courseRangeName(qint64 courseId)
{
    QStringList names;
    for (qint64 classId : courseClasses(courseId)) names << className(classId);
    return names.join(QLatin1Char(','));
}

QList<ClassLesson> weekLessons(const QDate& day, const QDate& demoDay, const QString& fixtureDir)
{
    QList<ClassLesson> out;
    if (!day.isValid() || !demoDay.isValid()) return out;
    if (day != demoDay && (schoolClosed(day) || weekend(day))) return out;
    // The demo classes: the demo student's week.
    for (const WeeklyLesson& w : studentWeekOn(day, demoDay)) out << weekLessonAt(w.courseId, courseClasses(w.courseId), day, w.pair);
    // Every other major: its two courses, each at its pair, the major's classes together
    // (numbered by the major's first class in the tree).
    QMap<qint64, QList<qint64>> majors;   // the major's first class in the tree -> its classes
    QHash<qint64, qint64> firstOfMajor;   // by major id
    for (const SchoolClass& c : classes(fixtureDir)) {
        if (c.classId == 301 || c.classId == 302) continue;
        if (!firstOfMajor.contains(c.majorId)) firstOfMajor.insert(c.majorId, c.classId);
        majors[firstOfMajor.value(c.majorId)] << c.classId;
    }
    for (auto m = majors.cbegin(); m != majors.cend(); ++m) {
        const QList<Slot> placed = classSlots(*classOf(m.key(), fixtureDir));
        for (int c = 0; c < placed.size(); ++c) {
            ClassLesson l = weekLessonAt(placed.at(c).courseId, m.value(), day, placed.at(c).pair);
            l.majorHead = m.key();
            l.courseIndex = c;
            out << l;
        }
    }
    return out;
}

qint64 demoClassLessonId(qint64 courseId, int number) { return 7000 + (courseId % 100) * 100 + number; }

qint64 otherClassLessonId(qint64 majorHead, int courseIndex, int number)
{
    return 800000 + majorHead * 1000 + courseIndex * 500 + number;
}

} // namespace DemoSchool
