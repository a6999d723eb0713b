/*
 * Checks that model types survive parsing, archiving to CBOR and restoring, that replies with
 * absent fields parse or fail as agreed, and that the session singleton drops pointers to
 * destroyed objects. The two data-driven tests name the model as text in each row, and an if-chain
 * in the test body turns that text into a call on the type, so a new model needs a row and a
 * branch. Archive rows run through roundTrip(), which returns the keys and hands the restored JSON
 * back through a pointer. Parsing rows compare just success and the error code.
 */
#include "support/TestSupport.h"
#include "foundation/model/BannerModels.h"
#include "foundation/model/EnumProvinceModels.h"
#include "foundation/model/LoginModels.h"
#include "foundation/model/MenuModels.h"
#include "foundation/model/SchoolListModels.h"
#include "foundation/model/SchoolTreeModels.h"
#include "foundation/store/AppSessionValues.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
using TestSupport::obj;

// Parses `json` as M, archives it and reads it back; returns the archive's top-level keys.
template <class M>
QStringList roundTrip(const char* json, QJsonObject* back)
{
    ModelError err;
    const auto m = M::fromJsonObject(obj(json), &err);
    // A failed parse comes back as a one-entry key list holding the error message, so the key
    // comparison in archives() fails and prints the reason.
    if (!m) return {QStringLiteral("PARSE FAILED: ") + err.message};
    const QCborMap archive = m->toArchive();
    // The map is encoded to CBOR bytes and decoded again instead of being passed on directly, so a
    // value that does not survive encoding is noticed here.
    const auto restored = M::fromArchive(QCborValue::fromCbor(QCborValue(archive).toCbor()).toMap());
    *back = restored ? restored->toJsonObject() : QJsonObject{{QStringLiteral("RESTORE"), QStringLiteral("FAILED")}};
    QStringList keys;
    // toString() gives an empty string for a key that is not text, so such a key shows up as a
    // mismatch against the expected names.
    for (auto it = archive.cbegin(); it != archive.cend(); ++it) keys << it.key().toString();
    return keys;
}
} // namespace

// Qt Test runs the private slots as tests and first calls the slot with the same name plus _data,
// if there is one, to fill its table.
class TstCommonModels : public QObject {
    Q_OBJECT
private slots:
    // Archived models keep every value and list order, under the keys the cache files use.
    void archives_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QByteArray>("restored");   // empty: same as json
        // The second place has only an id. The restored JSON must equal the input, so absent
        // fields have to stay absent and may not come back as zero or null.
        QTest::newRow("places") << "GetSchoolPositionsResult"
            << QByteArray(R"({"addressList":[{"addressId":2,"addressName":"图书馆","latitude":30.5,"longitude":114.3,"addressMatchRadii":80.5},{"addressId":1}]})")
            << QStringList{"address_list_school"} << QByteArray();
        // Id 1002 stands before 1001, so a round trip that sorted by id would fail.
        QTest::newRow("school list") << "GetSchoolList"
            << QByteArray(R"({"schoolList":[{"orgId":1002,"orgName":"南湖师范学院","orgCd":"NHSF","orgIcon":"a.png"},{"orgId":1001,"orgName":"江城理工大学"}]})")
            << QStringList{"school_list"} << QByteArray();
        QTest::newRow("banners") << "GetSysBannerListResult"
            << QByteArray(R"({"sysBannerList":[{"bannerId":3,"bannerOrder":1,"imgUrl":"b.png"},{"bannerId":1,"bannerOrder":2,"bannerUrl":"news/1"}]})")
            << QStringList{"sys_banner_list"} << QByteArray();
        // Menu 1 holds 2 and 4, and 2 holds 3. The leaves have no nextLevelList and must return
        // without one, not with an empty list. The expected keys are those of the root alone,
        // which is why menuSign and menuIcon are not among them.
        QTest::newRow("menu tree") << "MenuItemBO"
            << QByteArray(R"({"menuId":1,"isLeaf":0,"menuName":"根","nextLevelList":[{"menuId":2,"isLeaf":0,"nextLevelList":[{"menuId":3,"isLeaf":1,"menuSign":"20","menuIcon":"i.png"}]},{"menuId":4,"isLeaf":1,"menuSign":"24"}]})")
            << QStringList{"isLeaf", "menuId", "menuName", "nextLevelList"} << QByteArray();
        // Nests school, academy, grade, major and class, with class 9 before 8 and academy 2
        // before 1 to show that order holds at the inner levels too.
        QTest::newRow("school tree") << "GetSchoolTreeResult"
            << QByteArray(R"({"schoolTree":{"schoolId":1001,"academyList":[{"academyId":2,"gradeList":[{"gradeId":2023,"majorList":[{"majorId":5,"classList":[{"classId":9,"className":"软件2301"},{"classId":8}]}]}]},{"academyId":1}]}})")
            << QStringList{"schoolTree"} << QByteArray();
        // userId is parsed from the input but is neither in the archive keys nor in the restored
        // text, so this row needs its own expected JSON.
        QTest::newRow("device without user id") << "DeviceInfo"
            << QByteArray(R"({"userId":10001,"deviceId":"D1","manufacturer":"Apple","systemName":"Linux","model":"pc"})")
            << QStringList{"deviceId", "manufacturer", "systemName", "model"}
            << QByteArray(R"({"deviceId":"D1","manufacturer":"Apple","systemName":"Linux","model":"pc"})");
        // The nested device loses its userId in the same way: userId 1 is gone after restoring,
        // while deviceId D1 stays.
        QTest::newRow("bound e-mail and device") << "UserEmailAndDeviceInfo"
            << QByteArray(R"({"email":"li@example.edu.cn","deviceInfo":{"userId":1,"deviceId":"D1"}})")
            << QStringList{"deviceInfo", "email"} << QByteArray(R"({"email":"li@example.edu.cn","deviceInfo":{"deviceId":"D1"}})");
        QTest::newRow("province") << "ProvinceBO"
            << QByteArray(R"({"provCode":"42","provName":"湖北省","cityList":[{"cityCode":"4202","cityName":"黄石市"},{"cityCode":"4201","cityName":"武汉市"}]})")
            << QStringList{"provCode", "provName", "cityList"} << QByteArray();
        QTest::newRow("enumeration entry") << "EnumInfoBO"
            << QByteArray(R"({"enumAttr":"SEX_ID","enumId":1,"enumValue":"男","enumOrder":1,"enumKey":1})")
            << QStringList{"enumAttr", "enumId", "enumValue", "enumOrder", "enumKey"} << QByteArray();
    }

    void archives()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, json);
        QFETCH(QStringList, keys);
        QFETCH(QByteArray, restored);
        QJsonObject back;
        QStringList got;
        const char* j = json.constData();
        // A template argument cannot come from a table column, hence the chain. A row whose name
        // matches no branch ends in QFAIL instead of passing unchecked.
        if (model == QLatin1String("GetSchoolPositionsResult")) got = roundTrip<GetSchoolPositionsResult>(j, &back);
        else if (model == QLatin1String("GetSchoolList")) got = roundTrip<GetSchoolList>(j, &back);
        else if (model == QLatin1String("GetSysBannerListResult")) got = roundTrip<GetSysBannerListResult>(j, &back);
        else if (model == QLatin1String("MenuItemBO")) got = roundTrip<MenuItemBO>(j, &back);
        else if (model == QLatin1String("GetSchoolTreeResult")) got = roundTrip<GetSchoolTreeResult>(j, &back);
        else if (model == QLatin1String("DeviceInfo")) got = roundTrip<DeviceInfo>(j, &back);
        else if (model == QLatin1String("UserEmailAndDeviceInfo")) got = roundTrip<UserEmailAndDeviceInfo>(j, &back);
        else if (model == QLatin1String("ProvinceBO")) got = roundTrip<ProvinceBO>(j, &back);
        else if (model == QLatin1String("EnumInfoBO")) got = roundTrip<EnumInfoBO>(j, &back);
        else QFAIL("unknown model");
        // Sorting both sides makes this a check of which keys exist; the order in which
        // toArchive() inserts them does not matter.
        got.sort();
        keys.sort();
        QCOMPARE(got, keys);
        // QJsonObject comparison ignores the order of keys but not the order of array elements, so
        // list order is checked here.
        QCOMPARE(back, obj(restored.isEmpty() ? json.constData() : restored.constData()));
    }

    // Which replies parse, and which fail as a whole.
    void parsing_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("json");
        // 0 means the reply must parse; another value is the ModelErrorCode expected, as an int.
        QTest::addColumn<int>("error");
        QTest::newRow("tree without tree") << "GetSchoolTreeResult" << QByteArray("{}") << 0;
        QTest::newRow("tree node without its list") << "GetSchoolTreeResult" << QByteArray(R"({"schoolTree":{"academyList":[{"academyId":1}]}})") << 0;
        QTest::newRow("menu node without children") << "GetSysMenuResult" << QByteArray(R"({"appMenu":{"menuId":1}})") << 0;
        QTest::newRow("login without user type") << "LoginResult" << QByteArray(R"({"userId":1,"schoolId":2})") << int(ModelErrorCode::MissingField);
        // An explicit null counts as missing, giving the same code as the row above, where the key
        // is absent.
        QTest::newRow("login with null user type") << "LoginResult" << QByteArray(R"({"userId":1,"schoolId":2,"userType":null})") << int(ModelErrorCode::MissingField);
        QTest::newRow("province without cities") << "GetProvinceInfosResult" << QByteArray(R"({"distList":[{"provCode":"11","provName":"北京市"}]})") << 0;
        QTest::newRow("school without code or icon") << "GetSchoolList" << QByteArray(R"({"schoolList":[{"orgId":1,"orgName":"江城理工大学"}]})") << 0;
        QTest::newRow("banner without page") << "GetSysBannerListResult" << QByteArray(R"({"sysBannerList":[{"imgUrl":"a.png"}]})") << 0;
        QTest::newRow("school record with all nine") << "SchoolDTO" << QByteArray(R"({"addressId":1,"orgCd":"A","orgId":2,"orgLevel":"1","orgName":"N","orgType":"S","orgUp":"0","schoolId":2,"status":"1"})") << 0;
        // Differs from the row above only by the absent status, so that field alone accounts for
        // the error.
        QTest::newRow("school record without status") << "SchoolDTO" << QByteArray(R"({"addressId":1,"orgCd":"A","orgId":2,"orgLevel":"1","orgName":"N","orgType":"S","orgUp":"0","schoolId":2})") << int(ModelErrorCode::MissingField);
    }

    void parsing()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, json);
        QFETCH(int, error);
        ModelError err;
        bool ok = false;
        // These calls start from raw bytes through fromJsonData(), whereas archives() enters
        // through fromJsonObject().
        if (model == QLatin1String("GetSchoolTreeResult")) ok = GetSchoolTreeResult::fromJsonData(json, &err).has_value();
        else if (model == QLatin1String("GetSysMenuResult")) ok = GetSysMenuResult::fromJsonData(json, &err).has_value();
        else if (model == QLatin1String("LoginResult")) ok = LoginResult::fromJsonData(json, &err).has_value();
        else if (model == QLatin1String("GetProvinceInfosResult")) ok = GetProvinceInfosResult::fromJsonData(json, &err).has_value();
        else if (model == QLatin1String("GetSchoolList")) ok = GetSchoolList::fromJsonData(json, &err).has_value();
        else if (model == QLatin1String("GetSysBannerListResult")) ok = GetSysBannerListResult::fromJsonData(json, &err).has_value();
        else if (model == QLatin1String("SchoolDTO")) ok = SchoolDTO::fromJsonData(json, &err).has_value();
        else QFAIL("unknown model");
        QCOMPARE(ok, error == 0);
        // On success the error object must still read 0, so a parse that returns a value and also
        // sets an error fails here.
        QCOMPARE(err.intCode(), error);
    }

    void sessionValuesForgetReleasedScreens()
    {
        auto& values = AppSessionValues::getInstance();
        // The singleton lives as long as the process, so these zeros hold only while no earlier
        // test in this executable sets a user or school.
        QCOMPARE(values.curUserId(), qint64(0));   // nobody has logged in yet
        QCOMPARE(values.schoolId(), qint64(0));
        // Neither object has a parent; the test owns both and deletes them itself, while the
        // session values merely refer to them.
        auto* screen = new QObject;
        auto* tabBar = new QObject;
        values.setCurViewController(screen);
        values.setMainController(tabBar);
        QCOMPARE(values.curViewController(), screen);
        delete screen;
        QCOMPARE(values.curViewController(), nullptr);
        // Deleting the screen must clear that one reference and leave the other untouched.
        QCOMPARE(values.mainController(), tabBar);
        delete tabBar;
        QCOMPARE(values.mainController(), nullptr);
    }

    // A numeric bannerOrder becomes text, 3 giving "3", while text is kept as sent: "07" keeps its
    // zero, which a detour through an integer would turn into "7".
    void bannerOrderAsText()
    {
        const auto list = LunBoImgvList::fromJson(QStringLiteral(R"({"sysBannerList":[{"bannerId":1,"bannerOrder":3},{"bannerOrder":"07"}]})"));
        QVERIFY(list);
        QCOMPARE(*list->sysBannerList->at(0).bannerOrder, QStringLiteral("3"));
        QCOMPARE(*list->sysBannerList->at(1).bannerOrder, QStringLiteral("07"));
    }
};

SA_TEST_MAIN(TstCommonModels)
#include "tst_common_models.moc"
