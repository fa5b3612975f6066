/*
 * Shows a Qt file dialog for opening or saving a profile and returns the chosen path with native
 * separators, or an empty string when nothing is chosen. openPath and savePath both go through
 * run. run starts in the folder held in the language settings file, uses the stored language for
 * the filters, and records the chosen path there before telling onChosen.
 */
#include "ProfileDialogs.h"

#include "LanguageSwitch.h"
#include "ProfileFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QWidget>

namespace dravo {

QStringList QtProfileFileDialog::Filters(ProfileKind kind, int languageIndex)
{
    QStringList filters;
    for (const ProfileFilter& filter : profileFilters(kind, languageIndex))
        filters << QString::fromUtf8(filter.name);
    return filters;
}

std::string QtProfileFileDialog::openPath(ProfileKind kind)
{
    return run(kind, false);
}

std::string QtProfileFileDialog::savePath(ProfileKind kind)
{
    return run(kind, true);
}

std::string QtProfileFileDialog::run(ProfileKind kind, bool save)
{
    const std::filesystem::path settings = LanguageSettingsFile();
    QFileDialog dialog(mParent, QString(), QString::fromStdString(ProfileStartFolder(settings).string()));
    dialog.setNameFilters(Filters(kind, ReadLanguageIndex()));
    dialog.setDefaultSuffix(QString::fromLatin1(profileDialogTexts(kind).defaultExtension));
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // A cancelled dialog or an empty selection returns an empty string before anything is
    // remembered or onChosen is called.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const std::string chosen = QDir::toNativeSeparators(dialog.selectedFiles().constFirst()).toStdString();
    RememberProfileFolder(settings, chosen);
    if (onChosen)
        onChosen(chosen, save);
    return chosen;
}

} // namespace dravo
