// The common module (libIK5COM.so): releasing image handles.
#include <cstdlib>

#include "platform/ik5/Ik5Api.h"

IK5_EXPORT int IK5FreeMemory(HGLOBAL handle)
{
    std::free(handle);
    return 1;
}
