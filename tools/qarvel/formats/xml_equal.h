// Whether two documents mean the same to every reader of them: the same nodes in the same order
// with the same names, values and texts, each element's attributes the same in any order.
#ifndef QARVEL_TOOL_XML_EQUAL_H
#define QARVEL_TOOL_XML_EQUAL_H

#include <tinyxml.h>

namespace qarvel::tool {

bool SameXml(const TiXmlNode& a, const TiXmlNode& b);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_XML_EQUAL_H
