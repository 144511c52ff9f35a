/*
 * Stores the four values of a fatal error unchanged for its handler.
 */
#include "QemException.h"

QEM_Exception::QEM_Exception(int code_, int line_, const QString& file_, const QString& message_)
    : code(code_), line(line_), file(file_), message(message_)
{
}

QEM_Exception::~QEM_Exception() = default;
