/*
 * Keeps the stored function names as UTF-8 literals in enum order and converts them to GBK once,
 * on the first lookup, into a function-local static table that both lookups share.
 */
#include "nc/function_code.h"

#include "nc/gbk_name_table.h"

namespace nc {
namespace {

// Index 0 is a single space rather than empty, so kFnNone has a name that FindFunctionCode can
// match.
constexpr std::array<std::string_view, kFunctionCodeCount> kUtf8Names = {
    " ",
    "快速运动",
    "直线运动",
    "顺时针圆弧运动",
    "逆时针圆弧运动",
    "XY平面选择",
    "ZX平面选择",
    "YZ平面选择",
    "取消刀具半径补偿",
    "刀具半径左补偿",
    "刀具半径右补偿",
    "刀具长度正补偿",
    "刀具长度负补偿",
    "取消刀具长度补偿",
    "取消坐标系镜像",
    "坐标系镜像",
    "坐标系旋转",
    "坐标系空间旋转",
    "取消坐标系旋转",
    "坐标系平移",
    "取消坐标系平移",
    "坐标系缩放",
    "取消坐标系缩放",
    "倾斜加工面",
    "取消倾斜加工面",
    "取消固定循环",
    "普通钻削",
    "钻削循环",
    "深孔钻削循环",
    "攻丝循环",
    "精钻削循环",
    "镗孔循环",
    "反向镗孔",
    "反向攻丝",
    "绝对值编程",
    "增量值编程",
    "返回参考点",
    "换刀",
    "程序结束",
    "固定循环调用",
    "圆弧圆心",
    "钻循环返回到初始点",
    "钻循环返回到R面",
};

const detail::GbkNameTable<kFunctionCodeCount>& names()
{
    static const detail::GbkNameTable<kFunctionCodeCount> table(kUtf8Names);
    return table;
}

}  // namespace

std::string_view FunctionCodeName(int function) { return names().at(function); }

int FindFunctionCode(std::string_view gbkName) { return names().find(gbkName); }

}  // namespace nc
