/*
 * Creates and cleans up the temporary copies written beside a target file. NewLockedCopy opens a
 * fresh copy named the target plus ".new-" and six characters. It holds an exclusive flock on that
 * copy for as long as the returned object lives. RemoveStaleCopies walks the target's folder and
 * unlinks only the copies it can lock at once without waiting. Because every live copy is locked
 * from just after its creation, a running writer's copy is skipped, and a copy whose writer is
 * gone is removed.
 */
#include "data/new_copies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The text between the target name and the random part; NewLockedCopy's template and isCopyName's
// test must both use it.
const QString kCopyMark = QStringLiteral(".new-");
constexpr int kRandomLength = 6; // QTemporaryFile's "XXXXXX"

// For target "job.db", "job.db.new-a1B2c3" matches, while "job.db.new-a1B2c" (too short) and
// "job.db.new-a1B2c_" (not a letter or digit) do not.
bool isCopyName(const QString& name, const QString& targetName) {
    const QString prefix = targetName + kCopyMark;
    if (name.size() != prefix.size() + kRandomLength || !name.startsWith(prefix)) return false;
    // Only ASCII letters and digits pass; letters above 0x7F are refused even where
    // isLetterOrNumber accepts them.
    for (const QChar c : QStringView(name).mid(prefix.size()))
        if (c.unicode() > 0x7F || !c.isLetterOrNumber()) return false;
    return true;
}

// Two stat results name the same file only when both device and inode agree.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

// Up to three tries; each QTemporaryFile that is not returned is destroyed, which closes it and
// removes it.
std::unique_ptr<QTemporaryFile> NewLockedCopy(const QString& targetPath, QString* error) {
    // A clean-up that took the file between its making and its locking leaves it unlinked: make another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto copy = std::make_unique<QTemporaryFile>(targetPath + kCopyMark + QStringLiteral("XXXXXX"));
        if (!copy->open()) {
            if (error)
                *error = QStringLiteral("Cannot create %1: %2")
                             .arg(QDir::toNativeSeparators(copy->fileTemplate()), copy->errorString());
            return nullptr;
        }
        const int fd = copy->handle();
        struct stat held = {}, named = {};
        // The lock may be taken by a clean-up in the moment before this one, so a blocking LOCK_EX
        // waits for it; a failed lock or fstat ends the tries with the error.
        if (flock(fd, LOCK_EX) != 0 || fstat(fd, &held) != 0) break;
        // lstat on the name must find the inode now held: if a clean-up unlinked the file first,
        // the name is gone or names another file, and the loop makes a fresh copy.
        if (::lstat(QFile::encodeName(copy->fileName()).constData(), &named) == 0 && sameFile(held, named))
            return copy;
    }
    if (error)
        *error = QStringLiteral("Cannot lock a new copy of %1").arg(QDir::toNativeSeparators(targetPath));
    return nullptr;
}

int RemoveStaleCopies(const QString& targetPath) {
    const QFileInfo target(targetPath);
    const QString targetName = target.fileName();
    int removed = 0;
    const QFileInfoList entries = target.dir().entryInfoList({targetName + kCopyMark + QStringLiteral("*")},
                                                             QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (!isCopyName(entry.fileName(), targetName) || entry.isSymLink()) continue;
        const QByteArray path = QFile::encodeName(entry.filePath());
        // O_NOFOLLOW refuses a link put in place after the listing, and O_NONBLOCK keeps the open
        // from waiting on a special file that is not regular.
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        // An entry that cannot be opened is left as it is and not counted.
        if (fd < 0) continue;
        struct stat held = {}, named = {};
        // Locked: a running program writes it. The lock is held while the file is unlinked, so its maker
        // either sees it gone or never loses it.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::lstat(path.constData(), &named) == 0 && sameFile(held, named) &&
            ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    // Copies that were locked, not regular, renamed or not unlinked are not counted.
    return removed;
}
