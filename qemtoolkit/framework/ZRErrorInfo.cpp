/*
 * Gives the two error interfaces' virtual destructors their out-of-line definitions.
 */
#include "ZRErrorInfo.h"

IZRErrorInfoManager::~IZRErrorInfoManager() = default;
IZRErrorInformer::~IZRErrorInformer() = default;
