// The platform services' objects, registered before any room loads.
#pragma once

namespace kestrava {

void registerServiceKinds();

}  // namespace kestrava
