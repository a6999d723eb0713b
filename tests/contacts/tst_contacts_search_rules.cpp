// The search's rules: typed numbers, the condition query and its keys, page replies, home
// codes, the tiles, and a person's route and row.
#include "ContactsSearchFixture.h"

// Checks the contact search's logic through direct calls to its query builders, reply parsers,
// code lookups and an unshown row widget, without driving a screen. Most tests come as a pair: the
// `_data` slot fills a table, and the slot of the same name runs once per row, fetching columns by
// the names and types declared there. Query tests compare the whole serialized JSON, so an extra
// key fails as surely as a missing one. The fixture's set-up and tear-down surround each row, so
// no row relies on an earlier one.
class TstContactsSearchRules : public ContactsSearchFixture {
    Q_OBJECT

private slots:
    // Qt Test finds these three slots by name: `initTestCase` runs once before everything, `init`
    // and `cleanup` around each data row rather than once per test function.
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // A typed number reads as a C integer conversion reads it, and the number searches send it
    // as their one field.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("number");
        QTest::newRow("digits") << "10001" << qint64(10001);
        QTest::newRow("digits then letters") << "12ab" << qint64(12);
        // Text with no leading number gives 0 rather than an error, and the query still carries
        // it: "abc" is sent as {"userId":0}.
        QTest::newRow("letters only") << "abc" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("leading blanks") << "  3005" << qint64(3005);
        // Blanks are skipped only before the number; after a digit, a blank ends it like a letter
        // does, so "30 05" is 30 and not 3005.
        QTest::newRow("blank inside") << "30 05" << qint64(30);
        QTest::newRow("minus sign") << "-7" << qint64(-7);
        QTest::newRow("plus sign") << "+42x" << qint64(42);
        QTest::newRow("sign alone") << "-" << qint64(0);
        // Only ASCII digits count. `QChar::isDigit` also accepts full-width digits, so a parser
        // built on it would fail this row.
        QTest::newRow("full-width digits") << "１２" << qint64(0);
    }
    void typedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, number);
        QCOMPARE(SearchQueries::typedNumber(typed), number);
        // The same `number` is expected inside the JSON, unquoted, which ties both queries to
        // `typedNumber`'s reading of the text.
        QCOMPARE(compact(SearchQueries::personNumberQuery(typed).toJsonObject()), QStringLiteral("{\"userId\":%1}").arg(number));
        QCOMPARE(compact(SearchQueries::groupNumberQuery(typed).toJsonObject()), QStringLiteral("{\"groupId\":%1}").arg(number));
    }

    // The condition query holds only the set fields, and always the home city.
    void conditionQuery_data()
    {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<qint64>("sex");
        QTest::addColumn<qint64>("school");
        QTest::addColumn<qint64>("home");   // -1: no home
        QTest::addColumn<QString>("json");
        // Zero in `sex` or `school` means not set and drops the key, while a missing home still
        // sends the city, as the string "0".
        QTest::newRow("nothing set, no home") << "" << qint64(0) << qint64(0) << qint64(-1) << R"({"distCityCd":"0"})";
        QTest::newRow("home only") << "" << qint64(0) << qint64(0) << qint64(420100) << R"({"distCityCd":"4201"})";
        // The city is the home code without its last two digits: 420155 / 100 = 4201, the same
        // city that 420100 gives.
        QTest::newRow("home code not a city's") << "" << qint64(0) << qint64(0) << qint64(420155) << R"({"distCityCd":"4201"})";
        QTest::newRow("male") << "" << qint64(1) << qint64(0) << qint64(420100) << R"({"distCityCd":"4201","userSex":1})";
        // The expected keys stand in alphabetical order because `QJsonObject` keeps its keys
        // sorted; a new field must be written into these strings at its sorted place.
        QTest::newRow("female and school") << "" << qint64(2) << qint64(1001) << qint64(430100)
                                           << R"({"distCityCd":"4301","userSchoolId":1001,"userSex":2})";
        QTest::newRow("nick as typed") << " 同学 " << qint64(0) << qint64(0) << qint64(-1)
                                       << R"({"distCityCd":"0","userNickName":" 同学 "})";
        QTest::newRow("blanks are a nick") << "  " << qint64(0) << qint64(0) << qint64(-1)
                                           << R"({"distCityCd":"0","userNickName":"  "})";
    }
    void conditionQuery()
    {
        QFETCH(QString, nick);
        QFETCH(qint64, sex);
        QFETCH(qint64, school);
        QFETCH(qint64, home);
        QFETCH(QString, json);
        SearchQueries::Conditions conditions;
        conditions.nickName = nick;
        conditions.sex = sex;
        conditions.schoolId = school;
        // `home` stays unset only for negative values; a 0 in the table would be passed on as a
        // home that is set.
        if (home >= 0) conditions.home = home;
        const QJsonObject sent = SearchQueries::conditionQuery(conditions).toJsonObject();
        QCOMPARE(compact(sent), QString(json));
        // The person model can carry these keys, but a condition query leaves them out: it sends
        // the city alone for the place.
        QVERIFY(!sent.contains("distPrvoCd") && !sent.contains("ageFrom") && !sent.contains("userId"));
    }

    // The wire keys of the query models, the spelling of "distPrvoCd" included.
    void queryKeys()
    {
        PersonQueryParam person;
        person.distPrvoCd = QStringLiteral("42");
        person.ageFrom = 18;
        person.ageTo = 22;
        person.distCountryCd = QStringLiteral("1");
        // Ages travel as numbers and area codes as strings, and fields left unset do not appear at
        // all.
        QCOMPARE(compact(person.toJsonObject()), QStringLiteral(R"({"ageFrom":18,"ageTo":22,"distCountryCd":"1","distPrvoCd":"42"})"));
        GroupQueryParam group;
        group.groupName = QStringLiteral("社");
        group.groupTags = QStringLiteral("1,2");
        QCOMPARE(compact(group.toJsonObject()), QStringLiteral(R"({"groupName":"社","groupTags":"1,2"})"));
        QCOMPARE(compact(SearchQueries::groupTypeQuery(12).toJsonObject()), QStringLiteral(R"({"groupType":12})"));
    }

    // A reply whose page lacks a required field (or holds null in it) cannot be read; rows may be absent.
    void pageReplies_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("rows");
        // One template serves both replies: %1 becomes the page's key and %2 the row's id key,
        // "userPage" and "userId" for people, "groupPage" and "groupId" for groups.
        QTest::newRow("whole") << R"({"%1":{"pageNo":1,"pageSize":10,"total":1,"rows":[{"%2":7}]}})" << true << 1;
        QTest::newRow("rows absent") << R"({"%1":{"pageNo":1,"pageSize":10,"total":0}})" << true << 0;
        QTest::newRow("rows null") << R"({"%1":{"pageNo":1,"pageSize":10,"total":0,"rows":null}})" << true << 0;
        // An empty `rows` list doesn't make up for the missing total. In unreadable cases the
        // `rows` column is only a filler, since the test doesn't compare it.
        QTest::newRow("no total") << R"({"%1":{"pageNo":1,"pageSize":10,"rows":[]}})" << false << 0;
        QTest::newRow("null page number") << R"({"%1":{"pageNo":null,"pageSize":10,"total":0}})" << false << 0;
        QTest::newRow("no page size") << R"({"%1":{"pageNo":1,"total":0}})" << false << 0;
        QTest::newRow("no page") << R"({})" << false << 0;
    }
    void pageReplies()
    {
        QFETCH(QString, json);
        QFETCH(bool, readable);
        QFETCH(int, rows);
        ModelError error;
        const auto people = SearchPersonResult::fromJsonData(json.arg("userPage", "userId").toUtf8(), &error);
        // A failed `QCOMPARE` returns from the test, so the result is dereferenced below only when
        // parsing reported no error.
        QCOMPARE(!error, readable);
        // Absent and null rows both count as an empty list here, hence the expected 0.
        if (readable) QCOMPARE(people->userPage.rows.value_or(QList<BaseUserInfoBO>()).size(), rows);
        ModelError groupError;
        const auto groups = SearchGroupResult::fromJsonData(json.arg("groupPage", "groupId").toUtf8(), &groupError);
        QCOMPARE(!groupError, readable);
        if (readable) QCOMPARE(groups->groupPage.rows.value_or(QList<BaseGroupInfo>()).size(), rows);
    }

    // Home codes: the province and city of a six-digit code, a chosen city's home, the text.
    void homeCodes_data()
    {
        QTest::addColumn<qint64>("home");
        QTest::addColumn<qint64>("province");
        QTest::addColumn<qint64>("city");
        QTest::addColumn<QString>("text");
        QTest::newRow("wuhan") << qint64(420100) << qint64(42) << qint64(4201) << "湖北省-武汉市";
        // 420105 / 10000 = 42 and 420105 / 100 = 4201, so a district shows the same text as its
        // city.
        QTest::newRow("a district of wuhan") << qint64(420105) << qint64(42) << qint64(4201) << "湖北省-武汉市";
        QTest::newRow("changsha") << qint64(430100) << qint64(43) << qint64(4301) << "湖南省-长沙市";
        // With a known province and an unknown city the text is the province alone, without the
        // dash.
        QTest::newRow("unknown city") << qint64(429900) << qint64(42) << qint64(4299) << "湖北省";
        QTest::newRow("unknown province") << qint64(990100) << qint64(99) << qint64(9901) << "";
        QTest::newRow("no home") << qint64(0) << qint64(0) << qint64(0) << "";
    }
    void homeCodes()
    {
        QFETCH(qint64, home);
        QFETCH(qint64, province);
        QFETCH(qint64, city);
        QFETCH(QString, text);
        QCOMPARE(SearchQueries::provinceOfHome(home), province);
        QCOMPARE(SearchQueries::cityOfHome(home), city);
        // Going back from a city gives the code ending in 00: 4201 becomes 420100, so a district
        // such as 420105 isn't restored.
        QCOMPARE(SearchQueries::homeOfCity(city), city * 100);
        // A missing text and an empty one are treated alike here.
        QCOMPARE(ProvinceInfoService::getInstance().getHomeString(home).value_or(QString()), text);
    }

    // The twelve tiles: their order, types and names are the client's own.
    void tiles_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<qint64>("groupType");
        QTest::addColumn<QString>("name");
        // `index` counts from 0 and `groupType` from 1, so in these rows the type is the index
        // plus one.
        QTest::newRow("first") << 0 << qint64(1) << "教学安排";
        QTest::newRow("fifth") << 4 << qint64(5) << "兴趣部落";
        QTest::newRow("e-sports") << 10 << qint64(11) << "电子竞技";
        QTest::newRow("last") << 11 << qint64(12) << "其他";
    }
    void tiles()
    {
        QFETCH(int, index);
        QFETCH(qint64, groupType);
        QFETCH(QString, name);
        const auto& tiles = SearchQueries::groupTiles();
        // The size is checked first because `at(11)` in the last row needs all twelve entries.
        QCOMPARE(tiles.size(), 12);
        QCOMPARE(tiles.at(index).groupType, groupType);
        QCOMPARE(tiles.at(index).name, name);
        // Runs over the whole list in each data row, so a single picture that fails to load fails
        // them all.
        for (int i = 0; i < tiles.size(); ++i) QVERIFY(!UIImage::imageNamed(tiles.at(i).picture).isNull());
    }

    // A further page may exist after 10 rows (groups, people by condition) or 8 (people by
    // number); the condition lists reach the end at ">=", the number search only past it.
    // The user's own row opens the own profile; friends the friend screen; anyone else the stranger's.
    void personRoute_data()
    {
        QTest::addColumn<qint64>("row");
        QTest::addColumn<qint64>("me");   // 0: no current user
        QTest::addColumn<bool>("isFriend");
        QTest::addColumn<int>("route");
        // The route is held as an int so that the enum needs no metatype registration to pass
        // through the table.
        QTest::newRow("self") << qint64(10001) << qint64(10001) << false << int(SearchQueries::PersonRoute::Own);
        QTest::newRow("friend") << qint64(20001) << qint64(10001) << true << int(SearchQueries::PersonRoute::Friend);
        QTest::newRow("stranger") << qint64(10105) << qint64(10001) << false << int(SearchQueries::PersonRoute::Stranger);
        // The row's id equals the one in "self"; without a current user there is nothing to match
        // it, so it opens as a stranger's.
        QTest::newRow("no session user") << qint64(10001) << qint64(0) << false << int(SearchQueries::PersonRoute::Stranger);
    }
    void personRoute()
    {
        QFETCH(qint64, row);
        QFETCH(qint64, me);
        QFETCH(bool, isFriend);
        QFETCH(int, route);
        // Turns the table's 0 into an empty optional, so the route sees no user at all rather than
        // a user numbered 0.
        const std::optional<qint64> current = me ? std::optional<qint64>(me) : std::nullopt;
        QCOMPARE(int(SearchQueries::personRoute(row, current, isFriend)), route);
    }

    // The person row: the id in brackets, the sex badge (male only for 1), the placeholder.
    void personRow_data()
    {
        QTest::addColumn<qint64>("sex");   // -1: absent
        QTest::addColumn<QColor>("badge");
        QTest::newRow("male") << qint64(1) << QColor(0x18, 0xb4, 0xed);
        QTest::newRow("female") << qint64(2) << QColor(0xff, 0x99, 0x99);
        QTest::newRow("zero") << qint64(0) << QColor(0xff, 0x99, 0x99);
        QTest::newRow("absent") << qint64(-1) << QColor(0xff, 0x99, 0x99);
    }
    void personRow()
    {
        QFETCH(qint64, sex);
        QFETCH(QColor, badge);
        SearchPersonCell cell;
        // No table lays this cell out, so it gets its size by hand before binding; the label
        // positions checked at the end depend on it.
        cell.resize(375, SearchPersonCell::kRowHeight);
        // This starting blue differs from the male badge's (0x1b84ed against 0x18b4ed), so the
        // later colour check proves that `bind` set the badge.
        QCOMPARE(cell.sexBkgColor(), QColor(0x1b, 0x84, 0xed));   // before binding
        BaseUserInfoBO user;
        user.userId = 10105;
        user.userNickName = QStringLiteral("宇航同学");
        user.userSchoolName = QStringLiteral("江城理工大学");
        // For -1 the field stays unset, which tests an absent sex separately from a sex of 0.
        if (sex >= 0) user.userSex = sex;
        cell.bind(user);
        QCOMPARE(cell.idLabel->text(), QStringLiteral("(10105)"));
        QCOMPARE(cell.nameLabel->text(), QStringLiteral("宇航同学"));
        QCOMPARE(cell.sexBkgColor(), badge);
        QCOMPARE(SearchPersonCell::sexBadge(user.userSex).icon, sex == 1 ? QStringLiteral("iconfont-male") : QStringLiteral("iconfont-female"));
        QVERIFY(!cell.portraitImageView->image().isNull());   // the placeholder without an address
        // The id starts at or after the name's right edge, so the two labels don't overlap.
        QVERIFY(cell.idLabel->x() >= cell.nameLabel->x() + cell.nameLabel->width());
    }
};

// `Q_OBJECT` is used in a .cpp here, so the .moc include has to stay below the class it describes.
SA_TEST_MAIN(TstContactsSearchRules)
#include "tst_contacts_search_rules.moc"
