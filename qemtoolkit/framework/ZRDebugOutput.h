// Stand-in for the debugger output of the platform: the toolkit's traces go
// to standard error unless a sink has been installed (tests install one).
#pragma once

#include <ctime>

using ZRDebugSink = void (*)(const char* text);

// Sends one text, as it stands, to the debugger output.
void ZROutputDebugString(const char* text);
// Installs a sink (null: standard error again); returns the previous one.
ZRDebugSink ZRSetDebugSink(ZRDebugSink sink);

// The log line for a message at a local time with milliseconds, as ZR::Log
// writes it ("Thu Jun 15 11:50:31.5 2006 : abc\n"). Returns the length
// written into out (cut to fit size).
int ZRFormatLogLine(char* out, int size, const std::tm& local, unsigned milliseconds, const char* message);
