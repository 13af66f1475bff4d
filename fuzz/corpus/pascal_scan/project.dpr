program P;
begin
  Writeln('Open');
  Writeln('Hello');
end.
