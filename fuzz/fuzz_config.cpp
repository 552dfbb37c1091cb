// Fuzzes the config.ini reader: any bytes parse, and a key set is read back as set.

#include "data/ini_file.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniFile ini = IniFile::parse(bytes);
    (void)ini.value(QStringLiteral("Setup"), QStringLiteral("DatabaseName"));

    // Whatever the document held, a plain value written to a key reads back, also after a round trip
    // through the file text.
    const QString value = QStringLiteral("shop 2.db");
    ini.setValue(QStringLiteral("Setup"), QStringLiteral("DatabaseName"), value);
    FUZZ_CHECK(ini.value(QStringLiteral("Setup"), QStringLiteral("DatabaseName")) == value);
    const IniFile again = IniFile::parse(ini.serialize());
    FUZZ_CHECK(again.value(QStringLiteral("Setup"), QStringLiteral("DatabaseName")) == value);
    return 0;
}
