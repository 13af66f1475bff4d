#pragma once

#include <acl/libacl.h>
#include <sys/acl.h>

#include <string>

// The text form of a file's access ACL; "" for a file without one.
inline std::string aclText(const std::string& path)
{
    if (::acl_extended_file(path.c_str()) != 1)
        return "";
    acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    char* text = ::acl_to_any_text(acl, nullptr, ',', 0);
    std::string result = text ? text : "?";
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}
