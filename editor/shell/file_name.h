#pragma once

// File names on Linux are bytes, not text. The editor carries them as QString,
// so a name that is not valid UTF-8 carries each byte outside a valid sequence
// as the lone surrogate U+DC80..U+DCFF (0x80..0xFF), which no decoded text
// holds, and gets the byte back when the name is used. Valid names read as
// QFile::decodeName reads them.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace brixo {

QString FileNameFromBytes(const QByteArray& bytes);
QByteArray FileNameToBytes(const QString& name);

// False when the name carries such bytes, so that stored as text it would
// name a different file.
bool FileNameIsText(const QString& name);

// The name as a path from the root: a relative one joined to the current
// folder, with "." steps and doubled slashes left out ("..", which a link
// may take elsewhere, stays). Empty stays empty.
QString AbsoluteFileName(const QString& name);

// The parameters after the program's name, as file names.
QStringList ParamsFromArgv(int argc, const char* const* argv);

} // namespace brixo
