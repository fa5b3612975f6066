/*
 * Records a control the layout lacks, logs it, and publishes the running list on the window.
 */
#include "PanelControls.h"

#include "Log.h"

#include <QtGlobal>

namespace dravo {

void PanelControls::reportMissing(const QString& name)
{
    mMissing.append(name);
    // The property always holds every missing name so far, not just the latest one.
    mWindow.setProperty("missingControls", mMissing);
    LogWrite("ERROR: layout of %s has no control \"%s\"\n", mWindow.className().toUtf8().constData(),
             name.toUtf8().constData());
    qCritical("layout of %s has no control \"%s\"", qPrintable(mWindow.className()), qPrintable(name));
}

} // namespace dravo
