// The toolkit's record of the last error and the two interfaces through
// which it is kept and set.
#pragma once

#include <cstdint>
#include <string>

struct ZRErrorRecord {
    std::int32_t size = 8;   // the part that ZRGetErrorInfo copies out
    std::int32_t code = 0;
    std::string text;        // detail text; stays inside the library
};

class IZRErrorInfoManager {
public:
    virtual ~IZRErrorInfoManager();
    virtual void SetError(std::int32_t code, const std::string& text) = 0;
    virtual void ClearError() = 0;
    virtual const ZRErrorRecord* GetLastError() const = 0;
    virtual int HasError() const = 0;
};

class IZRErrorInformer {
public:
    virtual ~IZRErrorInformer();
    // Takes the manager over as the delegate.
    virtual void SetErrorInfoManager(IZRErrorInfoManager* manager) = 0;
    virtual void SetError(std::int32_t code, const std::string& text) = 0;
    virtual const ZRErrorRecord* GetLastError() const = 0;
    virtual void ClearError() = 0;
};
