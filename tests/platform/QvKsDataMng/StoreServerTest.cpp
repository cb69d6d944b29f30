// The promises a store keeps on either engine when others share it, and what a
// project on a server adds: its entry, the server's failures, carrying a project
// between a file and a server.
#include "CISysCode.h"
#include "CQtxmMng.h"
#include "StoreEngineFixture.h"
#include "StoreLocation.h"

#include <QProcess>

#include <libpq-fe.h>
#include <thread>

namespace {

const QString kElec = QStringLiteral("电气");

void saveTwoCodes()
{
    CSysCodeData root;
    fillAttributes(*addCode(root, QStringLiteral("公共照明")), 1);
    fillAttributes(*addCode(root, QStringLiteral("公共插座")), 2);
    ASSERT_TRUE(CISysCode::SetSpecCodeInfos(root, kElec)) << QvKsDataMng::LastError().toStdString();
}

using SharedStore = StoreEngineFixture;

TEST_P(SharedStore, AWriterThatDidNotSeeAnotherOnesChangeWritesNothing)
{
    const auto project = MakeProject();
    saveTwoCodes();
    CSysCodeData mine;
    quint64 stamp = 0;
    ASSERT_TRUE(CISysCode::GetSpecCodeInfos(mine, kElec, stamp));
    ASSERT_EQ(Outside(*project, "UPDATE sys_code SET describe = '乙' WHERE name = '公共插座'"), QString());
    const QStringList theirs = stored();
    mine.GetChild(0)->SetDescribe(QStringLiteral("甲"));
    EXPECT_EQ(CISysCode::SetSpecCodeInfos(mine, kElec, stamp), CISysCode::SaveResult::ChangedSinceRead);
    EXPECT_EQ(stored(), theirs);
    // Read again, the same change goes in, and the stamp follows it.
    ASSERT_TRUE(CISysCode::GetSpecCodeInfos(mine, kElec, stamp));
    mine.GetChild(0)->SetDescribe(QStringLiteral("甲"));
    EXPECT_EQ(CISysCode::SetSpecCodeInfos(mine, kElec, stamp), CISysCode::SaveResult::Saved);
    EXPECT_EQ(CISysCode::SetSpecCodeInfos(mine, kElec, stamp), CISysCode::SaveResult::Saved);
}

TEST_P(SharedStore, AGroupOfWritesCutShortLeavesTheStoreAsBefore)
{
    const auto project = MakeProject();
    saveTwoCodes();
    const QStringList before = stored();
    for (int n = 1; n <= 4; ++n) {
        CSysCodeData next;
        ASSERT_TRUE(CISysCode::GetSpecCodeInfos(next, kElec));
        addCode(next, QStringLiteral("新增%1").arg(n));
        ASSERT_TRUE(QvKsDataMng::BeginWrites());
        QvKsDataMng::FailNthWrite(n);
        const bool saved = CISysCode::SetSpecCodeInfos(next, kElec) && CISysCode::SetLineTypeScale("3");
        const bool committed = saved && QvKsDataMng::CommitWrites();
        QvKsDataMng::FailNthWrite(0);
        if (!committed)
            QvKsDataMng::RollbackWrites();
        EXPECT_FALSE(committed) << n;
        EXPECT_EQ(stored(), before) << n;
        QString scale;
        ASSERT_TRUE(CISysCode::GetLineTypeScale(scale));
        EXPECT_EQ(scale, QStringLiteral("1.0")) << n;
    }
}

TEST_P(SharedStore, ATreeOfManyCodesIsStoredInFullInItsOrder)
{
    const auto project = MakeProject();
    CSysCodeData root;
    for (int a = 0; a < 11; ++a) {
        CSysCodeData* top = addCode(root, QStringLiteral("系统%1").arg(a));
        fillAttributes(*top, a);
        for (int b = 0; b < 108; ++b)
            fillAttributes(*addCode(*top, QStringLiteral("回路%1").arg(108 - b)), a * 1000 + b);
    }
    ASSERT_TRUE(CISysCode::SetSpecCodeInfos(root, kElec)) << QvKsDataMng::LastError().toStdString();
    const QStringList codes = stored();
    EXPECT_EQ(codes.size(), 11 * 109);
    EXPECT_EQ(codes, dumpTree(root));
    // A sibling name twice, deep in the tree: nothing of the new tree is kept.
    addCode(*root.GetChild(9), QStringLiteral("回路5"));
    EXPECT_FALSE(CISysCode::SetSpecCodeInfos(root, kElec));
    EXPECT_EQ(stored(), codes);
}

TEST_P(SharedStore, AFloorsItemsAreReadWithTheFloorEmptyOrNot)
{
    const auto project = MakeProject();
    ASSERT_TRUE(QvKsDataMng::RunScript(QStringLiteral(
        "INSERT INTO floor(floor_id, name, ord, dwg_file) VALUES (1, '1F', 1, '1F.dxf'), (2, '2F', 2, "
        "'2F.dxf');"
        "INSERT INTO qd_item(qd_id, floor_id, code, idx, name, sys_code) VALUES"
        " (1, 1, '030411004', 2, '配线', '电气\\照明'), (2, 1, '030411001', 1, '配管', '电气\\动力');"
        "INSERT INTO de_item(de_id, floor_id, qd_id, code, idx, name, sys_code) VALUES"
        " (1, 1, 2, '4-12-5', 1, '砖混暗配', '电气\\动力')")));
    QVector<SQvKsQdInfo> bills;
    QVector<SQvKsDeInfo> quotas;
    ASSERT_TRUE(CQtxmMng::GetAllQdInfos(QStringLiteral("1F"), bills));
    ASSERT_EQ(bills.size(), 2);
    EXPECT_EQ(bills[0].GetName(), QStringLiteral("030411001-1 配管"));
    EXPECT_EQ(bills[1].strSysCode, QStringLiteral("电气\\照明"));
    ASSERT_TRUE(CQtxmMng::GetAllDeInfos(QStringLiteral("1F"), quotas));
    ASSERT_EQ(quotas.size(), 1);
    EXPECT_EQ(quotas[0].strFloor, QStringLiteral("1F"));
    // A floor without items has none; a floor the project lacks is refused.
    EXPECT_TRUE(CQtxmMng::GetAllQdInfos(QStringLiteral("2F"), bills));
    EXPECT_TRUE(bills.isEmpty());
    EXPECT_TRUE(CQtxmMng::GetAllDeInfos(QStringLiteral("2F"), quotas));
    EXPECT_TRUE(quotas.isEmpty());
    EXPECT_FALSE(CQtxmMng::GetAllQdInfos(QStringLiteral("9F"), bills));
    EXPECT_TRUE(QvKsDataMng::LastError().contains(QLatin1String("9F")));
    EXPECT_FALSE(CQtxmMng::GetAllDeInfos(QStringLiteral("9F"), quotas));
}

INSTANTIATE_TEST_SUITE_P(
    Engines, SharedStore, ::testing::Values(StoreEngine::File, StoreEngine::Server), EngineName);

// A second session on the server, held open by the test.
struct Session
{
    PGconn* conn = nullptr;
    explicit Session(const QString& database, const char* user = "qvtest")
    {
        const QByteArray port = QByteArray::number(PgTestServer::Get()->Port());
        const QByteArray db = database.toUtf8();
        const char* const keys[] = { "host", "port", "dbname", "user", nullptr };
        const char* const values[] = { "127.0.0.1", port.constData(), db.constData(), user, nullptr };
        conn = PQconnectdbParams(keys, values, 0);
    }
    ~Session() { PQfinish(conn); }
    bool Exec(const char* sql)
    {
        PGresult* r = PQexec(conn, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        return ok;
    }
};

struct ServerStore : StoreEngineFixture
{ };

TEST_P(ServerStore, ASecondWriterWaitsForTheFirstAndThenSeesItsChange)
{
    const auto project = MakeProject();
    saveTwoCodes();
    CSysCodeData mine;
    quint64 stamp = 0;
    ASSERT_TRUE(CISysCode::GetSpecCodeInfos(mine, kElec, stamp));
    // The other writer is in the middle of its save: it holds the specialty.
    Session other(PgTestServer::DatabaseOf(m_url));
    ASSERT_TRUE(other.Exec("BEGIN; SELECT 1 FROM spec WHERE spec_id = 3 FOR UPDATE; "
                           "UPDATE sys_code SET describe = '乙' WHERE name = '公共插座'"));
    std::thread finish([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Exec("COMMIT");
    });
    mine.GetChild(0)->SetDescribe(QStringLiteral("甲"));
    const CISysCode::SaveResult result = CISysCode::SetSpecCodeInfos(mine, kElec, stamp);
    finish.join();
    EXPECT_EQ(result, CISysCode::SaveResult::ChangedSinceRead);
    EXPECT_EQ(stored().filter(QStringLiteral("甲")), QStringList());
    EXPECT_EQ(stored().filter(QStringLiteral("乙")).size(), 1);
}

TEST_P(ServerStore, AWriterHeldUpTooLongIsToldTheStoreIsBusyAndWritesNothing)
{
    const auto project = MakeProject();
    saveTwoCodes();
    const QStringList before = stored();
    Session other(PgTestServer::DatabaseOf(m_url));
    ASSERT_TRUE(other.Exec("BEGIN; SELECT 1 FROM spec WHERE spec_id = 3 FOR UPDATE"));
    QvKsDataMng::SetBusyTimeout(200);
    CSysCodeData next;
    ASSERT_TRUE(CISysCode::GetSpecCodeInfos(next, kElec));
    addCode(next, QStringLiteral("新增"));
    EXPECT_FALSE(CISysCode::SetSpecCodeInfos(next, kElec));
    EXPECT_TRUE(QvKsDataMng::LastError().contains(QLatin1String("lock")))
        << QvKsDataMng::LastError().toStdString();
    QvKsDataMng::SetBusyTimeout(5000);
    other.Exec("ROLLBACK");
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(CISysCode::SetSpecCodeInfos(next, kElec)) << QvKsDataMng::LastError().toStdString();
}

TEST_P(ServerStore, TheStoreRefusesDatabasesItCannotUseWithTheReason)
{
    PgTestServer* server = PgTestServer::Get();
    const auto project = MakeProject();
    QvKsDataMng::CloseProject();
    const QString db = PgTestServer::DatabaseOf(m_url);
    ASSERT_EQ(server->Sql(db,
                  QStringLiteral("DO $$ BEGIN CREATE ROLE norights LOGIN; "
                                 "EXCEPTION WHEN duplicate_object THEN NULL; END $$")),
        QString());
    const QString empty = PgTestServer::DatabaseOf(server->NewDatabase());
    const QString wrong = PgTestServer::DatabaseOf(server->NewDatabase());
    ASSERT_EQ(server->Sql(wrong,
                  QStringLiteral("CREATE TABLE qv_store(application_id INTEGER, version INTEGER); "
                                 "INSERT INTO qv_store VALUES(1364609875, 1); CREATE TABLE meta(key TEXT)")),
        QString());
    const struct
    {
        QString entry;
        const char* says;
    } cases[] = {
        { QStringLiteral("host=127.0.0.1\nport=%1\ndatabase=%2\nuser=qvtest\n")
                .arg(server->Port())
                .arg(empty),
            "holds no project store" },
        { QStringLiteral("host=127.0.0.1\nport=%1\ndatabase=%2\nuser=qvtest\n")
                .arg(server->Port())
                .arg(wrong),
            "has no column \"value\"" },
        { QStringLiteral("host=127.0.0.1\nport=%1\ndatabase=%2\nuser=norights\n").arg(server->Port()).arg(db),
            "may not read" },
        { QStringLiteral("host=127.0.0.1\nport=%1\ndatabase=nosuchdb\nuser=qvtest\n").arg(server->Port()),
            "cannot be reached" },
        { QStringLiteral("host=127.0.0.1\nport=1\ndatabase=%1\n").arg(db), "cannot be reached" },
        { QStringLiteral("host=127.0.0.1\nport=%1\n").arg(server->Port()), "names no database" },
        { QStringLiteral("host=127.0.0.1\nport=x\ndatabase=d\n"), "not a port number" },
        { QStringLiteral("host=127.0.0.1\npassword=secret\ndatabase=d\n"), "not known" },
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(writeBytes(folder.filePath(StoreLocation::EntryFileName()), c.entry.toUtf8()));
        QString error;
        EXPECT_FALSE(QvKsDataMng::OpenProject(folder.path(), &error)) << c.says;
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        EXPECT_FALSE(QvKsDataMng::IsProjectOpen());
    }
    // A folder naming both a file and a server is not guessed at.
    ASSERT_TRUE(writeBytes(project->StoreFile(), "x"));
    QString error;
    EXPECT_FALSE(QvKsDataMng::OpenProject(project->Path(), &error));
    EXPECT_TRUE(error.contains(QLatin1String("two stores"))) << error.toStdString();
}

TEST_P(ServerStore, ALayoutWrittenByANewerVersionIsLeftAlone)
{
    const auto project = MakeProject();
    QvKsDataMng::CloseProject();
    const QString db = PgTestServer::DatabaseOf(m_url);
    ASSERT_EQ(PgTestServer::Get()->Sql(db, QStringLiteral("UPDATE qv_store SET version = 2")), QString());
    QString error;
    EXPECT_FALSE(QvKsDataMng::OpenProject(project->Path(), &error));
    EXPECT_TRUE(error.contains(QLatin1String("newer version"))) << error.toStdString();
}

TEST_P(ServerStore, ConnectionLostInTheMiddleOfASaveStoresNothingAndTheNextSaveWorks)
{
    QString why;
    std::unique_ptr<PgTestServer> own = PgTestServer::StartPrivate(why);
    ASSERT_TRUE(own) << why.toStdString();
    TempProject project(QString::fromUtf8(kFiveSpecs), own->NewDatabase());
    saveTwoCodes();
    const QStringList before = stored();
    CSysCodeData next;
    ASSERT_TRUE(CISysCode::GetSpecCodeInfos(next, kElec));
    next.GetChild(0)->SetDescribe(QStringLiteral("改"));
    addCode(next, QStringLiteral("新增"));
    // The server goes away after the old codes were deleted, before the new ones
    // are in.
    QvKsDataMng::BeforeNthWrite(2, [&] { own->Stop(); });
    EXPECT_FALSE(CISysCode::SetSpecCodeInfos(next, kElec));
    QvKsDataMng::BeforeNthWrite(0, nullptr);
    EXPECT_TRUE(QvKsDataMng::LastError().contains(QLatin1String("database server")))
        << QvKsDataMng::LastError().toStdString();
    EXPECT_EQ(next.FindByFullName(QStringLiteral("新增"))->GetNodeIndex(), 0);
    CSysCodeData none;
    EXPECT_FALSE(CISysCode::GetSpecCodeInfos(none, kElec));
    EXPECT_TRUE(QvKsDataMng::LastError().contains(QLatin1String("cannot be reached")))
        << QvKsDataMng::LastError().toStdString();
    // Back up: the store reconnects, holds the codes as before, and takes the save.
    ASSERT_TRUE(own->Start());
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(CISysCode::SetSpecCodeInfos(next, kElec)) << QvKsDataMng::LastError().toStdString();
    EXPECT_EQ(stored(), dumpTree(next));
}

TEST_P(ServerStore, AProjectMovesToTheServerAndBackWholeWithNothingLeftBehind)
{
    TempProject file(QString::fromUtf8(kFiveSpecs)
        + QStringLiteral("INSERT INTO floor(floor_id, name, ord, dwg_file) VALUES(7, '1F', 1, '1F.dxf');"
                         "INSERT INTO att_category(cat_id, major, name) VALUES(1, 1, '电气');"));
    saveTwoCodes();
    ASSERT_TRUE(CISysCode::SetLineTypeScale(QStringLiteral("2.5")));
    const QStringList codes = stored();
    QvKsDataMng::CloseProject();
    const QByteArray original = readBytes(file.StoreFile());
    const QString url = PgTestServer::Get()->NewDatabase();

    QString error;
    EXPECT_FALSE(QvKsDataMng::MoveProjectToFile(file.Path(), &error));
    EXPECT_TRUE(error.contains(QLatin1String("already has its store in a file"))) << error.toStdString();
    ASSERT_TRUE(QvKsDataMng::MoveProjectToServer(file.Path(), url, &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(file.StoreFile()));
    const QString entry = QString::fromUtf8(readBytes(file.File(StoreLocation::EntryFileName())));
    EXPECT_TRUE(entry.contains(QStringLiteral("database=%1").arg(PgTestServer::DatabaseOf(url))));
    ASSERT_TRUE(QvKsDataMng::OpenProject(file.Path(), &error)) << error.toStdString();
    EXPECT_EQ(QvKsDataMng::StoreDescription(), url);
    EXPECT_EQ(stored(), codes);
    // Rows came with their numbers: new ones are numbered after them.
    ASSERT_TRUE(QvKsDataMng::RunScript(
        QStringLiteral("INSERT INTO floor(name, ord, dwg_file) VALUES('2F', 2, '2F.dxf')"), &error))
        << error.toStdString();
    QvKsDataMng::CloseProject();
    EXPECT_FALSE(QvKsDataMng::MoveProjectToServer(file.Path(), url, &error));
    EXPECT_TRUE(error.contains(QLatin1String("already has its store on a server"))) << error.toStdString();

    ASSERT_TRUE(QvKsDataMng::MoveProjectToFile(file.Path(), &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(file.File(StoreLocation::EntryFileName())));
    ASSERT_TRUE(QvKsDataMng::OpenProject(file.Path(), &error)) << error.toStdString();
    EXPECT_EQ(QvKsDataMng::StoreDescription(), file.StoreFile());
    EXPECT_EQ(stored(), codes);
    QString scale;
    ASSERT_TRUE(CISysCode::GetLineTypeScale(scale));
    EXPECT_EQ(scale, QStringLiteral("2.5"));
    QvKsDataMng::CloseProject();
    EXPECT_NE(readBytes(file.StoreFile()), original); // the floor added on the server came back
}

TEST_P(ServerStore, AMoveThatCannotFinishLeavesTheProjectAsItWas)
{
    TempProject file;
    saveTwoCodes();
    QvKsDataMng::CloseProject();
    const QByteArray original = readBytes(file.StoreFile());
    PgTestServer* server = PgTestServer::Get();
    const QString taken = server->NewDatabase();
    ASSERT_EQ(server->Sql(PgTestServer::DatabaseOf(taken), QStringLiteral("CREATE TABLE spec(x INTEGER)")),
        QString());
    const QString unreachable = QStringLiteral("postgresql://qvtest@127.0.0.1:1/none");
    const struct
    {
        QString url;
        const char* says;
    } cases[] = {
        { taken, "already holds a table \"spec\"" },
        { unreachable, "cannot be reached" },
        { QStringLiteral("postgresql://qvtest:secret@127.0.0.1:%1/x").arg(server->Port()), "password" },
        { QStringLiteral("mysql://127.0.0.1/x"), "not a server address" },
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(QvKsDataMng::MoveProjectToServer(file.Path(), c.url, &error)) << c.says;
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        EXPECT_EQ(readBytes(file.StoreFile()), original);
        EXPECT_FALSE(QFile::exists(file.File(StoreLocation::EntryFileName())));
    }
    // The database that refused was not touched: it holds only what it had.
    EXPECT_TRUE(server->Sql(PgTestServer::DatabaseOf(taken), QStringLiteral("SELECT 1 FROM qv_store"))
                    .contains(QLatin1String("does not exist")));
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerStore, ::testing::Values(StoreEngine::Server), EngineName);

TEST(StoreLocation, ServerAddressesNameHostPortDatabaseAndUserOnly)
{
    const struct
    {
        const char* url;
        const char* described; // empty: refused
    } cases[] = {
        { "postgresql://drafter@db.example:6543/tower", "postgresql://drafter@db.example:6543/tower" },
        { "postgres://db.example/tower", "postgresql://db.example:5432/tower" },
        { "postgresql://drafter:secret@db.example/tower", "" },
        { "postgresql://db.example/", "" },
        { "postgresql://db.example/a/b", "" },
        { "postgresql://db.example/tower?sslmode=disable", "" },
        { "sqlite:///tmp/x", "" },
        // Names the project's server entry could not keep as they are.
        { "postgresql://dr%0Aafter@db.example/tower", "" },
        { "postgresql://db.example/to%0Awer", "" },
        { "postgresql://%20drafter@db.example/tower", "" },
        { "postgresql://db.example/tower%E3%80%80", "" },
        { "postgresql://db.example:0/tower", "" },
        { "postgresql://%E5%88%B6%E5%9B%BE@db.example/%E5%A1%94%E6%A5%BC",
            "postgresql://制图@db.example:5432/塔楼" },
        { "tower", "" },
    };
    for (const auto& c : cases) {
        StoreLocation location;
        QString error;
        const bool ok = StoreLocation::FromUrl(QString::fromUtf8(c.url), location, &error);
        EXPECT_EQ(ok, *c.described != 0) << c.url;
        if (ok)
            EXPECT_EQ(location.Describe(), QString::fromUtf8(c.described));
        else
            EXPECT_FALSE(error.isEmpty()) << c.url;
    }
    StoreLocation location;
    ASSERT_TRUE(StoreLocation::FromUrl(QStringLiteral("postgresql://u@h:1/d"), location, nullptr));
    EXPECT_EQ(location.EntryText(), QByteArray("[server]\nhost=h\nport=1\ndatabase=d\nuser=u\n"));
    // A value holding what looks like a place for another value is written as it is.
    location.server.host = QStringLiteral("db%1x%2");
    location.server.database = QStringLiteral("d%0A");
    EXPECT_EQ(location.EntryText(), QByteArray("[server]\nhost=db%1x%2\nport=1\ndatabase=d%0A\nuser=u\n"));
    EXPECT_EQ(location.Describe(), QStringLiteral("postgresql://u@db%1x%2:1/d%0A"));
}

} // namespace
