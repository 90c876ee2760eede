%
G0 X0
G1 X1 F100
M30
%
