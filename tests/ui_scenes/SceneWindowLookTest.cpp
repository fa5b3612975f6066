// The scene window as the user sees it, in both languages and at 100 % and
// 150 %: every row shows whole (the list does not scroll), names in Chinese
// included. With DRAVO_SHOT_DIR set, the pictures are written there.
#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "Languages.h"
#include "QtManagerHost.h"
#include "SceneWnd.h"
#include "ShellTestSupport.h"
#include "SimBackend.h"
#include "ValueIntake.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace dravo {
namespace {

// Drops every message the scene window posts, so only what the window draws itself is checked.
class NoReplies final : public MessageSink {
public:
    void post(Message) override {}
};

TEST(SceneWindowLook, EveryRowShowsWholeInBothLanguagesAndScales)
{
    QTemporaryDir dir;
    struct Case {
        const char* language;
        int dpi;
        const char* file;
    };
    // 144 dpi over 96 is the 150 % scale. Each language is drawn at both scales.
    for (const Case& c : {Case{"en", 96, "scene_window_en_100.png"}, Case{"en", 144, "scene_window_en_150.png"},
                          Case{"cn_zh", 96, "scene_window_cn_100.png"}, Case{"cn_zh", 144, "scene_window_cn_150.png"}}) {
        // The toolkit is started again for each case, so the scale and language set next apply to
        // a fresh window.
        test::startToolkit(dir);
        SetCurrentDisplayScale(DisplayScale(c.dpi));
        StartLanguages();
        ASSERT_TRUE(SetLanguage(QLatin1String(c.language)));

        sim::SimBackend bus;
        QWidget owner;
        DeviceLink link(bus.handle());
        std::unique_ptr<EqualizerManager> manager;
        // The handler reaches `manager` through the reference, so it uses the manager made on the
        // next line.
        QtManagerHost host(&owner, [&](Message& m) { manager->HandleMessage(m); }, [](int) {});
        manager = std::make_unique<EqualizerManager>(link, host);
        SceneNameTable& names = manager->intake().SceneNames();
        names.setText(0, "Bass");
        // A long Chinese name, so that the width check below is meaningful. Row 6 adds a Latin
        // name with an umlaut.
        names.setText(2, "低音炮前声场左");
        names.setText(6, "Bäss");
        // Scene ids start at 1 and rows at 0, so scene 3 is the highlighted row 2.
        manager->mSceneId = 3;
        NoReplies replies;
        {
            CSceneWnd w(&owner, *manager, replies, SceneMode::Save);
            w.show();
            QCoreApplication::processEvents();
            QListWidget* list = w.list();
            // If the last row's bottom is within the viewport, every row fits without scrolling.
            const QRect last = list->visualItemRect(list->item(kSceneNameSlots - 1));
            EXPECT_LE(last.bottom(), list->viewport()->height()) << c.file;
            EXPECT_EQ(w.highlightedRow(), 2);
            EXPECT_EQ(w.rowLabel(2)->text(), QString::fromUtf8("低音炮前声场左"));
            // A label narrower than its size hint would cut the name.
            EXPECT_GE(w.rowLabel(2)->width(), w.rowLabel(2)->sizeHint().width()) << c.file;
            if (const QByteArray shots = qgetenv("DRAVO_SHOT_DIR"); !shots.isEmpty())
                w.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath(QLatin1String(c.file)));
        }
        host.Shutdown();
        link.SetTarget(Target::Scene, nullptr);
    }
    // The default scale is restored, so later tests do not inherit the 150 % of the last case.
    SetCurrentDisplayScale(DisplayScale());
}

} // namespace
} // namespace dravo
