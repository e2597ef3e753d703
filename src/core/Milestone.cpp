/*
 * Fills a new map through the view's own setters, in the order the keys should stand.
 */
#include "core/Milestone.h"

#include "core/Ids.h"

namespace Tavrel::Core {

Milestone Milestone::Create(std::string_view title) {
    Milestone m(Json::NewMap(3));
    m.SetId(Ids::New("m"));
    m.SetTitle(title);
    m.SetDone(false);
    return m;
}

}  // namespace Tavrel::Core
