// The skin archive reader on any bytes: opened with the program's key, then
// asked for the members the program reads, under the names it uses for them
// (Windows separators, any case), and for the picture variants it tries.
#include "SkinArchive.h"
#include "SkinPassword.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

constexpr const char* kMembers[] = {
    "xml\\res.xml",
    "xml/res.xml",
    "XML\\RES.XML",
    "./xml/res.xml",
    "xml\\advance_menu.xml",
    "lan/lan_en.xml",
    "lan\\lan_cn.xml",
    "images\\button_mute.svg",
    "images/button_mute@150.svg",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    dravo::SkinArchive archive;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!archive.open(bytes, QByteArray(dravo::kSkinPassword)))
        return 0;
    for (const char* member : kMembers) {
        const QString name = QString::fromLatin1(member);
        if (archive.contains(name))
            archive.read(name);
    }
    return 0;
}
