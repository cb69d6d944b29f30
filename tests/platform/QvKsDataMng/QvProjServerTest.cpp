// The project tool on a team's project: made on a server, carried there and back,
// and print / export / import the same as on a store file.
#include "DxfWriter.h"
#include "PgTestServer.h"
#include "QvProjRun.h"
#include "TempProject.h"

#include <QDir>
#include <QProcess>

namespace {

struct QvProjServer : ::testing::Test
{
    QTemporaryDir dir;
    PgTestServer* server = nullptr;
    void SetUp() override
    {
        server = PgTestServer::Get();
        if (!server)
            GTEST_SKIP() << PgTestServer::SkipReason().toStdString();
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(QvProjServer, ADemoProjectPrintsTheSameOnTheServerAndBackAndImportsThere)
{
    const QString demo = Path("demo");
    ASSERT_EQ(qvproj({ QStringLiteral("demo"), demo }).code, 0);
    const ToolRun before = qvproj({ QStringLiteral("print"), demo, QStringLiteral("电气") });
    ASSERT_EQ(before.code, 0) << before.err.toStdString();
    ASSERT_EQ(qvproj({ QStringLiteral("export"), demo, QStringLiteral("电气"), Path("e.scn") }).code, 0);

    const QString url = server->NewDatabase();
    const ToolRun moved = qvproj({ QStringLiteral("move-to-server"), demo, url });
    ASSERT_EQ(moved.code, 0) << moved.err.toStdString();
    EXPECT_TRUE(moved.out.contains(url)) << moved.out.toStdString();
    EXPECT_FALSE(QFile::exists(demo + QStringLiteral("/project.qvks")));
    EXPECT_EQ(qvproj({ QStringLiteral("print"), demo, QStringLiteral("电气") }).out, before.out);
    // The electrical codes imported into 弱电 on the server.
    const ToolRun imported = qvproj({ QStringLiteral("import"), demo, QStringLiteral("弱电"), Path("e.scn"),
        QStringLiteral("--any-spec") });
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    const QString weak = qvproj({ QStringLiteral("print"), demo, QStringLiteral("弱电") }).out;

    const ToolRun back = qvproj({ QStringLiteral("move-to-file"), demo });
    ASSERT_EQ(back.code, 0) << back.err.toStdString();
    EXPECT_EQ(qvproj({ QStringLiteral("print"), demo, QStringLiteral("电气") }).out, before.out);
    EXPECT_EQ(qvproj({ QStringLiteral("print"), demo, QStringLiteral("弱电") }).out, weak);
    EXPECT_TRUE(weak.contains(QStringLiteral("公共照明")));
}

TEST_F(QvProjServer, NewOnAServerAndRefusalsExitWithTheReason)
{
    const QString url = server->NewDatabase();
    const ToolRun made = qvproj({ QStringLiteral("new"), Path("team"), QStringLiteral("--server"), url });
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_TRUE(QFile::exists(Path("team") + QStringLiteral("/project.qvserver")));
    EXPECT_FALSE(
        readText(Path("team") + QStringLiteral("/project.qvserver")).contains(QLatin1String("pass")));
    const struct
    {
        QStringList args;
        const char* says;
    } cases[] = {
        { { QStringLiteral("new"), Path("again"), QStringLiteral("--server"), url },
            "already holds a table" },
        { { QStringLiteral("new"), Path("team"), QStringLiteral("--server"), server->NewDatabase() },
            "already holds a project store" },
        { { QStringLiteral("move-to-server"), Path("team"), server->NewDatabase() },
            "already has its store on a server" },
        { { QStringLiteral("move-to-file"), Path("nothing") }, "does not exist" },
        { { QStringLiteral("new"), Path("pw"), QStringLiteral("--server"),
              QStringLiteral("postgresql://u:secret@127.0.0.1/x") },
            "password" },
    };
    for (const auto& c : cases) {
        const ToolRun run = qvproj(c.args);
        EXPECT_EQ(run.code, 1) << c.says;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(Path("pw") + QStringLiteral("/project.qvserver")));
}

TEST_F(QvProjServer, AProjectOfOnesOwnFloorsIsMadeOnAServerOrNotAtAll)
{
    QFile drawing(Path("floor.dxf"));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    DxfWriter writer(&drawing);
    writer.addLine({ 0, 0, 0 }, { 1000, 0, 0 }, {});
    ASSERT_TRUE(writer.finish());
    drawing.close();
    const QString floor = QStringLiteral("1F=") + drawing.fileName();

    const QString own = Path("own");
    const ToolRun made
        = qvproj({ QStringLiteral("new"), own, QStringLiteral("--name"), QStringLiteral("自己的"),
            QStringLiteral("--floor"), floor, QStringLiteral("--server"), server->NewDatabase() });
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_TRUE(QFile::exists(own + QStringLiteral("/project.qvserver")));
    EXPECT_FALSE(QFile::exists(own + QStringLiteral("/project.qvks")));
    const ToolRun floors = qvproj({ QStringLiteral("floors"), own });
    EXPECT_EQ(floors.code, 0) << floors.err.toStdString();
    EXPECT_TRUE(floors.out.contains(QStringLiteral("1F"))) << floors.out.toStdString();
    const ToolRun codes = qvproj({ QStringLiteral("print"), own, QStringLiteral("电气") });
    EXPECT_EQ(codes.code, 0) << codes.err.toStdString();
    EXPECT_FALSE(codes.out.isEmpty());

    // A server that cannot be reached: a new folder goes again, an empty one is
    // left empty.
    const QString unreachable = QStringLiteral("postgresql://nobody@127.0.0.1:1/none");
    const ToolRun again = qvproj({ QStringLiteral("new"), Path("third"), QStringLiteral("--name"),
        QStringLiteral("x"), QStringLiteral("--floor"), floor, QStringLiteral("--server"), unreachable });
    EXPECT_EQ(again.code, 1);
    EXPECT_FALSE(QDir(Path("third")).exists()) << again.err.toStdString();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("empty")));
    EXPECT_EQ(qvproj({ QStringLiteral("new"), Path("empty"), QStringLiteral("--name"), QStringLiteral("x"),
                         QStringLiteral("--floor"), floor, QStringLiteral("--server"), unreachable })
                  .code,
        1);
    EXPECT_TRUE(QDir(Path("empty")).isEmpty());
}

} // namespace
