// Every control name the tuning logic and the page dispatch ask the main
// window's layouts for is in them: a name no layout defines would make a
// control that silently does nothing. The names come from the layouts as the
// build generated them and from the code as it is written.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

namespace dravo {
namespace {

const QString kSourceDir = QStringLiteral(DRAVO_SOURCE_DIR);
const QString kLayoutDir = QStringLiteral(DRAVO_LAYOUT_DIR);

QString readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

// Control and menu-item names of the main window: its page, the channel
// page built into it, and its pop-up menus.
std::set<QString> layoutNames()
{
    static const QRegularExpression name(QStringLiteral("<(?:widget|action)\\s+class=\"[^\"]*\"\\s+name=\"([^\"]+)\""));
    static const QRegularExpression menuItem(QStringLiteral("name=\"([^\"]+)\""));
    std::set<QString> names;
    for (const char* file : {"main.xml", "channel_settings_6in_mixer.xml"})
        for (auto m = name.globalMatch(readFile(kLayoutDir + QLatin1Char('/') + QLatin1String(file))); m.hasNext();)
            names.insert(m.next().captured(1));
    QDirIterator menus(kSourceDir + QStringLiteral("/skin/xml"), {QStringLiteral("*_menu.xml")}, QDir::Files);
    while (menus.hasNext())
        for (auto m = menuItem.globalMatch(readFile(menus.next())); m.hasNext();)
            names.insert(m.next().captured(1));
    return names;
}

struct Asked {
    QString name;   // a printf format where the code fills in indexes
    bool prefix;    // a family of controls ("ch_bridge_")
    QString where;
};

std::vector<Asked> namesAskedInCode()
{
    // Lookups with the name written at the call, dispatch rows, and the
    // name tables that loops hand to a lookup.
    static const QRegularExpression lookup(QStringLiteral("\\b(?:ctl|has|find)\\(\\s*\"([^\"]+)\""));
    static const QRegularExpression row(QStringLiteral("\\{\\s*Match::(Exact|Prefix),\\s*\"([^\"]+)\""));
    static const QRegularExpression loop(
        QStringLiteral("for \\(const char\\* (\\w+) : (k\\w+)\\)[^;{]*\\{?[^}]*?\\b(?:ctl|has)\\(\\1"));
    static const QRegularExpression literal(QStringLiteral("\"([^\"]+)\""));
    std::vector<Asked> asked;
    std::set<QString> tables;
    QString everything;
    for (const char* dir : {"/src/model/manager", "/src/ui/page"}) {
        QDirIterator it(kSourceDir + QLatin1String(dir), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString text = readFile(path);
            const QString where = path.mid(kSourceDir.size() + 1);
            everything += text;
            for (auto m = lookup.globalMatch(text); m.hasNext();)
                asked.push_back({m.next().captured(1), false, where});
            for (auto m = row.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                asked.push_back({match.captured(2), match.captured(1) == QLatin1String("Prefix"), where});
            }
            for (auto m = loop.globalMatch(text); m.hasNext();)
                tables.insert(m.next().captured(2));
        }
    }
    for (const QString& table : tables) {
        const QRegularExpression definition(QStringLiteral("\\b%1\\[\\]\\s*=\\s*\\{([^}]*)\\}").arg(table));
        const auto match = definition.match(everything);
        EXPECT_TRUE(match.hasMatch()) << "no definition of " << table.toStdString();
        for (auto m = literal.globalMatch(match.captured(1)); m.hasNext();)
            asked.push_back({m.next().captured(1), false, table});
    }
    return asked;
}

bool defined(const Asked& asked, const std::set<QString>& names)
{
    QStringList parts = asked.name.split(QStringLiteral("%d"));
    for (QString& part : parts)
        part = QRegularExpression::escape(part);
    const QString pattern = parts.join(QStringLiteral("[0-9]+"));
    const QRegularExpression re(QStringLiteral("^") + pattern + (asked.prefix ? QString() : QStringLiteral("$")));
    for (const QString& name : names)
        if (re.match(name).hasMatch())
            return true;
    return false;
}

TEST(LayoutNames, EveryNameTheMainWindowsCodeAsksForIsInItsLayouts)
{
    const std::set<QString> names = layoutNames();
    ASSERT_GT(names.size(), 500u) << "the layouts were not found in " << kLayoutDir.toStdString();
    const std::vector<Asked> asked = namesAskedInCode();
    ASSERT_GT(asked.size(), 100u) << "the scan found almost nothing; is DRAVO_SOURCE_DIR right?";
    for (const Asked& a : asked)
        EXPECT_TRUE(defined(a, names)) << a.name.toStdString() << " (" << a.where.toStdString() << ")";
}

TEST(LayoutNames, TheScanNoticesANameNoLayoutHas)
{
    const std::set<QString> names = {QStringLiteral("ch_mute_0"), QStringLiteral("ch_bridge_5")};
    EXPECT_TRUE(defined({QStringLiteral("ch_mute_%d"), false, {}}, names));
    EXPECT_TRUE(defined({QStringLiteral("ch_bridge_"), true, {}}, names));
    EXPECT_FALSE(defined({QStringLiteral("ch_mute"), false, {}}, names));
    EXPECT_FALSE(defined({QStringLiteral("ch_solo_"), true, {}}, names));
}

} // namespace
} // namespace dravo
