/*
 * Reads a profile file whole into a string, refusing one past the size limit, and writes one
 * through QSaveFile so the target changes only after a complete write.
 */
#include "ProfileFile.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace dravo {

FileRead readProfileFile(const std::string& path, std::string& text)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return FileRead::CannotOpen;
    const qint64 size = file.size();
    if (size > kMaxProfileFileBytes)
        return FileRead::TooLarge;
    // The string is sized from the file and filled in one read; an empty file stays empty and is
    // Ok, a short read is CannotOpen.
    text.assign(static_cast<std::size_t>(size), '\0');
    if (size > 0 && file.read(text.data(), size) != size)
        return FileRead::CannotOpen;
    return FileRead::Ok;
}

bool writeProfileFile(const std::string& path, const std::string& text)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const auto size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace dravo
