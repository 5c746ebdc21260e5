// The number types of the DOS layer.
#pragma once

namespace fvx {

using DosError = int;  // DOS error number; 0 = success

}  // namespace fvx
