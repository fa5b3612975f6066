/*
 * Fills the about box's labels once, at construction, from the manager's live configuration and
 * fixed product constants. It opens the caption of the "web_btn" button through a function pointer
 * at file scope, so SetUrlOpener changes it for every about box rather than for one instance. Any
 * notification other than a click on that button goes on to the modal window's own handling.
 */
#include "AboutWnd.h"

#include "EqualizerManager.h"
#include "Languages.h"
#include "Log.h"
#include "ProductInfo.h"
#include "Retranslate.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace dravo {
namespace {

bool openWithDesktop(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

// Starts as the desktop opener. SetUrlOpener replaces it, and passing null restores the desktop
// opener instead of storing a null pointer.
bool (*gOpenUrl)(const QString& url) = openWithDesktop;

constexpr const char* kCompanyTitle = "Velt DSP Audio";

} // namespace

void CAboutWnd::SetUrlOpener(bool (*open)(const QString& url))
{
    gOpenUrl = open ? open : openWithDesktop;
}

CAboutWnd::CAboutWnd(QWidget* owner, EqualizerManager& manager)
    : CModalWnd(owner, QStringLiteral("XML_ABOUT"), QStringLiteral("AboutWnd"), QStringLiteral("msgwnd"))
{
    const SenceConfig& s = manager.live();
    auto* firmware = mControls.get<QLabel>(QStringLiteral("fw_version"));
    // The model name and a blank, then what the device told about itself.
    const QString prefix = QStringLiteral("%1 ").arg(QLatin1String(kModelName));
    // A model of -1 means the device has reported nothing, so only the model name and its trailing
    // blank are shown. Otherwise, for example, main 2 and slave 5 append the translated version
    // word and "v2.5".
    if (s.model == -1)
        firmware->setText(prefix);
    else
        firmware->setText(QStringLiteral("%1%2 v%3.%4")
                              .arg(prefix, GetText(QStringLiteral("${version}")))
                              .arg(s.mainVersion)
                              .arg(s.slaveVersion));
    firmware->show();

    auto* software = mControls.get<QLabel>(QStringLiteral("soft_version"));
    software->setText(QStringLiteral("%1 %2").arg(GetText(QStringLiteral("${soft_version}")),
                                                  QLatin1String(kSoftwareVersion)));
    auto* inner = mControls.get<QLabel>(QStringLiteral("inner_fw_version"));
    inner->setText(QStringLiteral("%1 v%2.%3")
                       .arg(GetText(QStringLiteral("${inner_fw_version}")))
                       .arg(kInnerFirmwareMajor)
                       .arg(kInnerFirmwareMinor));
    inner->show();
    auto* company = mControls.get<QLabel>(QStringLiteral("company_title"));
    company->setText(QLatin1String(kCompanyTitle));
    company->hide();
    mWeb = mControls.get<QPushButton>(QStringLiteral("web_btn"));
}

void CAboutWnd::Notify(const Notification& n)
{
    if (n.is(notify::kClick) && n.name == QLatin1String("web_btn")) {
        // The button's caption is the address. A blank caption opens nothing, but the attempt is
        // still logged.
        const QString url = mWeb->text().trimmed();
        LogWrite("open %s\n", url.toUtf8().constData());
        if (!url.isEmpty())
            gOpenUrl(url);
        return;
    }
    CModalWnd::Notify(n);
}

} // namespace dravo
